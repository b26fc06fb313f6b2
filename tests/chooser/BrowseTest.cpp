// Browse on the setup dialog and the folder chooser, driven from outside in the real setup.exe.
#include <gtest/gtest.h>
#include <shlobj.h>
#include "chooser/ChooserDriver.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/text/Text.h"

using namespace testing_support;
using namespace chooser;

namespace {

const char kSettings[] = "[Settings]\nAppTitle=ChooserTestApp\nVender=Pub\nProduct=Chooser Test\n";

std::string WithoutBackslash(std::string path) {
    if (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
        setup = process.WaitForDialog(SetupCaption());
        ASSERT_NE(nullptr, setup);
        MakeDirs(temp / "alpha\\inner");
        MakeDirs(temp / "Beta");
    }
    void TearDown() override {
        if (setup && IsWindow(setup)) {
            robot::Press(setup, IDCANCEL);
            DWORD code = 0;
            process.WaitForExit(&code);
        }
    }
    // Presses Browse and returns the chooser, or NULL.
    HWND Browse() {
        robot::Press(setup, kBrowse);
        HWND dialog = process.WaitForDialog(ChooserCaption());
        EXPECT_NE(nullptr, dialog);
        return dialog;
    }
    // Ends the chooser and waits until the setup dialog took over its result.
    void WaitClosed(HWND dialog) {
        EXPECT_TRUE(robot::WaitUntilGone(dialog));
    }
    // The setup dialog takes the chooser's result after the chooser's window has gone.
    void ExpectFolderText(const std::string& expected) {
        EXPECT_TRUE(robot::WaitFor([&] { return FolderText() == expected; }, 5000)) << FolderText();
    }
    std::string FolderText() { return robot::ControlText(setup, kFolderEdit); }
    // Double-clicks the line with text and waits for the edit box to show expected.
    void Enter(HWND dialog, const std::string& line, const std::string& expected) {
        int index = FindLine(dialog, line);
        ASSERT_GE(index, 0) << line;
        DoubleClickLine(dialog, index);
        EXPECT_TRUE(WaitForDirText(dialog, expected)) << robot::ControlText(dialog, kDirEdit);
    }
    // From anywhere on C: down into the temp folder.
    void GoToTemp(HWND dialog) {
        DoubleClickLine(dialog, 0);
        ASSERT_TRUE(WaitForDirText(dialog, "C:\\"));
        Enter(dialog, "tests", "C:\\tests");
        Enter(dialog, tempName, tempDir);
    }

    TempFolder dir{"browse"};
    FixtureApp app = MakeFixtureApp(dir / "App", kSettings, {});
    TempFolder temp{"chooser"};
    std::string tempDir = WithoutBackslash(temp.Path());
    std::string tempName = tempDir.substr(9);
    std::string start = WithoutBackslash(ProgramUnderTestProgramFiles());
    std::string proposed = ProgramUnderTestProgramFiles() + "Pub\\ChooserTestApp\\";
    robot::Process process;
    HWND setup = NULL;
};

TEST_F(BrowseTest, OpensAtTheCurrentFolderAndEnterClosesOnIt) {
    HWND dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(start, robot::ControlText(dialog, kDirEdit));
    std::vector<std::string> lines = ListLines(dialog);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("C:\\", lines[0]);
    EXPECT_EQ(start.substr(3), lines[1]);
    EXPECT_EQ(1, ListSelection(dialog));
    std::vector<std::string> drives = DriveItems(dialog);
    int drive = DriveSelection(dialog);
    ASSERT_GE(drive, 0);
    EXPECT_EQ("C:", drives[drive].substr(0, 2));
    EXPECT_EQ(robot::Control(dialog, kDirList), FocusOf(dialog));
    EXPECT_FALSE(IsWindowEnabled(setup));

    PressEnter(dialog);
    WaitClosed(dialog);
    EXPECT_TRUE(IsWindowEnabled(setup));
    ExpectFolderText(proposed);
}

TEST_F(BrowseTest, DoubleClicksAndEnterNavigate) {
    HWND dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    robot::SetControlText(dialog, kDirEdit, "C:\\typed then discarded");
    GoToTemp(dialog);
    std::vector<std::string> expected = {"C:\\", "tests", tempName, "alpha", "Beta"};
    EXPECT_EQ(expected, ListLines(dialog));
    EXPECT_EQ(2, ListSelection(dialog));

    Enter(dialog, "alpha", tempDir + "\\alpha");
    EXPECT_EQ((std::vector<std::string>{"C:\\", "tests", tempName, "alpha", "inner"}), ListLines(dialog));
    EXPECT_EQ(3, ListSelection(dialog));
    // The current folder's line changes nothing; an ancestor's goes up.
    Enter(dialog, "alpha", tempDir + "\\alpha");
    Enter(dialog, "tests", "C:\\tests");
    Enter(dialog, tempName, tempDir);

    // Enter on a subfolder opens it and keeps the chooser open.
    SendMessageA(robot::Control(dialog, kDirList), LB_SETCURSEL, 4, 0);  // Beta
    PressEnter(dialog);
    ASSERT_TRUE(WaitForDirText(dialog, tempDir + "\\Beta"));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(3, ListSelection(dialog));
    // Enter on the current folder's line closes it with that folder.
    PressEnter(dialog);
    WaitClosed(dialog);
    ExpectFolderText(tempDir + "\\Beta\\");

    // The next Browse opens where the last one ended; the root line goes to the drive root.
    dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(tempDir + "\\Beta", robot::ControlText(dialog, kDirEdit));
    DoubleClickLine(dialog, 0);
    ASSERT_TRUE(WaitForDirText(dialog, "C:\\"));
    EXPECT_EQ(0, ListSelection(dialog));
    PressEnter(dialog);
    WaitClosed(dialog);
    ExpectFolderText("C:\\");
}

TEST_F(BrowseTest, OkReturnsTheTypedTextUnlessItIsTheStartFolder) {
    std::string otherCase = "c:" + start.substr(2);
    CharUpperBuffA(&otherCase[2], static_cast<DWORD>(otherCase.size() - 2));
    struct Case { std::string typed; std::string folderAfter; } cases[] = {
        {"C:\\No Such\\Folder", "C:\\No Such\\Folder\\"},
        {"D:\\Apps\\", "D:\\Apps\\"},
        {otherCase, "D:\\Apps\\"},     // the start folder in another case
        {start + "\\", "D:\\Apps\\"},  // the start folder with a backslash
    };
    for (const Case& c : cases) {
        HWND dialog = Browse();
        ASSERT_NE(nullptr, dialog);
        robot::SetControlText(dialog, kDirEdit, c.typed);
        FocusControl(dialog, IDOK);
        robot::Press(dialog, IDOK);
        WaitClosed(dialog);
        ExpectFolderText(c.folderAfter);
    }
}

TEST_F(BrowseTest, CancelKeepsTypedTextAndBoxesButNotTheFolder) {
    robot::SetControlText(setup, kFolderEdit, "C:\\Typed");
    robot::SetChecked(setup, 1005, false);
    robot::SetChecked(setup, 1006, true);
    HWND dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    GoToTemp(dialog);
    Enter(dialog, "alpha", tempDir + "\\alpha");
    robot::Press(dialog, IDCANCEL);
    WaitClosed(dialog);
    ExpectFolderText("C:\\Typed\\");
    EXPECT_FALSE(robot::IsChecked(setup, 1005));
    EXPECT_TRUE(robot::IsChecked(setup, 1006));

    // The chooser left the process in alpha: the next Browse opens there, and closing on it
    // keeps the text.
    dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(tempDir + "\\alpha", robot::ControlText(dialog, kDirEdit));
    EXPECT_EQ(3, ListSelection(dialog));
    PressEnter(dialog);
    WaitClosed(dialog);
    ExpectFolderText("C:\\Typed\\");

    robot::SetControlText(setup, kFolderEdit, "");
    dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    robot::Press(dialog, IDCANCEL);
    WaitClosed(dialog);
    ExpectFolderText("\\");
}

}  // namespace

namespace {

// Folder pictures and indents as they show on screen, and the highlight only while focused.
TEST_F(BrowseTest, ListDrawsPicturesByLevelAndHighlightsOnlyWithFocus) {
    Image strip = LoadStrip("folders.bmp");
    ASSERT_EQ(48, strip.width);
    // More subfolders than the list shows with any font (four lines fit with Wine 8's, five
    // with Wine 10's), so that it scrolls.
    MakeDirs(temp / "alpha\\inner2");
    MakeDirs(temp / "alpha\\inner3");
    HWND dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    GoToTemp(dialog);
    Enter(dialog, "alpha", tempDir + "\\alpha");  // lines C:\, tests, temp, alpha, inner, inner2, inner3
    HWND list = robot::Control(dialog, kDirList);
    int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);

    struct Line { int cell; int left; } expected[] = {{0, 2}, {0, 6}, {0, 10}, {16, 14}, {32, 18}};
    // Lines top to top + 3 as they show on screen.
    for (int top : {0, 1}) {
        SendMessageA(list, LB_SETTOPINDEX, top, 0);
        Image shown;
        // Scrolling moves the old lines first and paints the new one afterwards.
        robot::WaitFor([&] {
            shown = GrabScreen(list, client);
            int left = 0;
            return FindPicture(shown, (3 - top) * height, strip, &left) == 16 &&
                   FindPicture(shown, 3 * height, strip, &left) == expected[top + 3].cell;
        }, 5000);
        for (int i = top; i < top + 4; ++i) {
            int left = -1;
            int cell = FindPicture(shown, (i - top) * height, strip, &left);
            EXPECT_EQ(expected[i].cell, cell) << "line " << i;
            EXPECT_EQ(expected[i].left, left) << "line " << i;
            EXPECT_EQ(i == 3, RowsShow(shown, (i - top) * height, height, highlight)) << "line " << i;
        }
    }

    // Without the focus the current line looks like the others; with it back, highlighted again.
    FocusControl(dialog, kDirEdit);
    EXPECT_TRUE(robot::WaitFor([&] { return !RowsShow(GrabScreen(list, client), 2 * height, height, highlight); }));
    int left = -1;
    EXPECT_EQ(16, FindPicture(GrabScreen(list, client), 2 * height, strip, &left));
    FocusControl(dialog, kDirList);
    EXPECT_TRUE(robot::WaitFor([&] { return RowsShow(GrabScreen(list, client), 2 * height, height, highlight); }));
    robot::Press(dialog, IDCANCEL);
    WaitClosed(dialog);
}

}  // namespace

namespace {

// A double-byte name whose second byte is a backslash stays one line and one path piece.
TEST_F(BrowseTest, DoubleByteNamesWithBackslashTrailByte) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    const std::string hyou = "\x95\x5C";  // 表
    MakeDirs(temp / (hyou + "\\" + hyou + "x"));
    HWND dialog = Browse();
    ASSERT_NE(nullptr, dialog);
    GoToTemp(dialog);
    Enter(dialog, hyou, tempDir + "\\" + hyou);
    Enter(dialog, hyou + "x", tempDir + "\\" + hyou + "\\" + hyou + "x");
    EXPECT_EQ((std::vector<std::string>{"C:\\", "tests", tempName, hyou, hyou + "x"}), ListLines(dialog));
    EXPECT_EQ(4, ListSelection(dialog));
    Enter(dialog, hyou, tempDir + "\\" + hyou);
    PressEnter(dialog);
    WaitClosed(dialog);
    // Whether a trail byte 0x5C counts as the trailing backslash is the helper's rule.
    ExpectFolderText(static_cast<const char*>(EnsureTrailingBackslash((tempDir + "\\" + hyou).c_str())));
}

}  // namespace
