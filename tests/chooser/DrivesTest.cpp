// The drive list with drives of every type, made real in the prefix by drives.sh: A: floppy
// BOOT, D: CD-ROM MYCD, M: floppy without medium, N: network DATA, R: RAM disk RAM.
#include <gtest/gtest.h>
#include "chooser/ChooserDriver.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "ui/DrvList.h"

using namespace testing_support;
using namespace chooser;

namespace {

const std::vector<std::string> kFilled = {"A:", "C:(NTFS)", "D:", "M:", "N:DATA(NTFS)", "R:RAM(NTFS)", "Z:(NTFS)"};

TEST(DriveLabel, QueriesRemovableAndCdDrivesOnlyWhenAsked) {
    struct Case { const char* root; BOOL queryAll; BOOL result; const char* label; } cases[] = {
        {"A:\\", FALSE, TRUE, "A:"},           {"A:\\", TRUE, TRUE, "A:BOOT(NTFS)"},
        {"D:\\", FALSE, TRUE, "D:"},           {"D:\\", TRUE, TRUE, "D:MYCD(CDFS)"},
        {"N:\\", FALSE, TRUE, "N:DATA(NTFS)"}, {"R:\\", FALSE, TRUE, "R:RAM(NTFS)"},
        {"C:\\", FALSE, TRUE, "C:(NTFS)"},     {"M:\\", FALSE, TRUE, "M:"},
        {"Q:\\", TRUE, FALSE, "unchanged"},    {"", FALSE, FALSE, "unchanged"},
    };
    for (const Case& c : cases) {
        CString label = "unchanged";
        EXPECT_EQ(c.result, GetDriveLabel(c.root, label, c.queryAll)) << c.root;
        EXPECT_STREQ(c.label, label) << c.root << " " << c.queryAll;
    }
}

TEST(DriveLabel, FillListsDrivesInLetterOrderAndSelectsTheCurrentOne) {
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    HWND owner = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    CDrvList drives;
    drives.Attach(CreateWindowA("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                CBS_HASSTRINGS | WS_VSCROLL, 0, 0, 200, 100, owner, NULL, NULL, NULL));
    struct Case { const char* current; int selected; } cases[] = {{"C:\\windows", 1}, {"D:\\", 2}, {"N:\\", 4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetCurrentDirectoryA(c.current));
        drives.Fill();
        std::vector<std::string> items;
        for (int i = 0; i < drives.GetCount(); ++i) {
            CString text;
            drives.GetLBText(i, text);
            items.push_back(static_cast<const char*>(text));
        }
        EXPECT_EQ(kFilled, items) << c.current;
        EXPECT_EQ(c.selected, drives.GetCurSel()) << c.current;
    }
    DestroyWindow(owner);
    SetCurrentDirectoryA(saved);
}

class DriveChoice : public ::testing::Test {
protected:
    // Starts the program under the given name with its settings file and opens the chooser.
    void OpenChooser(const std::string& name) {
        std::string program = app.folder + name + ".EXE";
        if (program != app.setupExe) {
            ASSERT_TRUE(CopyFileA(app.setupExe.c_str(), program.c_str(), FALSE));
            ASSERT_TRUE(CopyFileA(app.settings.c_str(), (app.folder + name + ".INF").c_str(), FALSE));
        }
        ASSERT_TRUE(process.Start(program, "", app.folder));
        setup = process.WaitForDialog(SetupCaption());
        ASSERT_NE(nullptr, setup);
        robot::Press(setup, kBrowse);
        dialog = process.WaitForDialog(ChooserCaption());
        ASSERT_NE(nullptr, dialog);
    }
    void TearDown() override {
        if (!process.Running())
            return;
        if (dialog)
            robot::Press(dialog, IDCANCEL);
        robot::WaitUntilGone(dialog);
        robot::Press(setup, IDCANCEL);
        DWORD code = 0;
        process.WaitForExit(&code);
    }
    // Chooses item index and waits until the selection settles on settled.
    void Choose(int index, int settled, const std::string& dirText) {
        ChooseDrive(dialog, index);
        EXPECT_TRUE(robot::WaitFor([&] {
            return DriveSelection(dialog) == settled && robot::ControlText(dialog, kDirEdit) == dirText;
        }, 5000)) << index << ": " << robot::ControlText(dialog, kDirEdit);
    }

    TempFolder dir{"drives"};
    FixtureApp app = MakeFixtureApp(dir / "App", "[Settings]\nAppTitle=DriveApp\nVender=Pub\n", {});
    robot::Process process;
    HWND setup = NULL;
    HWND dialog = NULL;
};

TEST_F(DriveChoice, ChosenDriveIsRelabelledAndAFailedOneFallsBack) {
    OpenChooser("SETUP");
    EXPECT_EQ(kFilled, DriveItems(dialog));
    EXPECT_EQ(1, DriveSelection(dialog));
    // Make C:'s directory a remembered one first.
    DoubleClickLine(dialog, 0);
    ASSERT_TRUE(WaitForDirText(dialog, "C:\\"));
    DoubleClickLine(dialog, FindLine(dialog, "windows"));
    ASSERT_TRUE(WaitForDirText(dialog, "C:\\windows"));

    Choose(2, 2, "D:\\");
    std::vector<std::string> items = kFilled;
    items[2] = "D:MYCD(CDFS)";
    EXPECT_EQ(items, DriveItems(dialog));
    EXPECT_EQ(std::vector<std::string>{"D:\\"}, ListLines(dialog));
    EXPECT_EQ(0, ListSelection(dialog));

    // No medium in M: back on the current drive, whose item is asked again.
    Choose(3, 2, "D:\\");
    EXPECT_EQ(items, DriveItems(dialog));

    Choose(0, 0, "A:\\");
    items[0] = "A:BOOT(NTFS)";
    EXPECT_EQ(items, DriveItems(dialog));

    // C: again: its remembered directory, not its root.
    Choose(1, 1, "C:\\windows");
    EXPECT_EQ("windows", ListLines(dialog).at(1));
    EXPECT_EQ(1, ListSelection(dialog));

    robot::Press(dialog, IDOK);
    EXPECT_TRUE(robot::WaitUntilGone(dialog));
    dialog = NULL;
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ControlText(setup, kFolderEdit) == "C:\\windows\\"; }, 5000));
}

HWND DroppedList(DWORD pid) {
    HWND found = NULL;
    robot::WaitFor([&] {
        for (HWND w = FindWindowExA(NULL, NULL, "ComboLBox", NULL); w; w = FindWindowExA(NULL, w, "ComboLBox", NULL)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                found = w;
        }
        return found != NULL;
    }, 5000);
    return found;
}

// The program runs as DRAWN.EXE, the one name whose windows drives.sh has Wine manage.
TEST_F(DriveChoice, EachDriveTypeHasItsPicture) {
    OpenChooser("DRAWN");
    Image strip = LoadStrip("drives.bmp");
    ASSERT_EQ(80, strip.width);
    HWND combo = robot::Control(dialog, kDriveList);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = DroppedList(process.Pid());
    ASSERT_NE(nullptr, list);
    int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);

    // CD-ROM comes before network in the strip; a RAM disk shows the memory chip.
    const int cells[] = {0, 16, 32, 0, 48, 64, 16};
    for (int i = 0; i < 7; ++i) {
        // One item at a time at the top of the short list.
        SendMessageA(list, LB_SETTOPINDEX, i, 0);
        int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        int row = (i - top) * height;
        Image shown;
        int left = -1;
        robot::WaitFor([&] {
            shown = GrabScreen(list, client);
            return FindPicture(shown, row, strip, &left) == cells[i];
        }, 3000);
        EXPECT_EQ(cells[i], FindPicture(shown, row, strip, &left)) << i;
        EXPECT_EQ(2, left) << i;
        EXPECT_EQ(i == 1, RowsShow(shown, row, height, highlight)) << i;
    }
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // A managed window that hides waits seconds for a window manager; the pictures are all
    // this test is about.
    process.Kill();
}

}  // namespace
