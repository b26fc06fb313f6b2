// No install into a drive's root or a system folder: typed into the setup dialog or picked
// through Browse, OK shows a box naming the folder and the dialog stays open with nothing
// changed; a silent run proposed such a folder (an earlier entry's command names it) ends 2.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"
#include "support/WidePaths.h"

using namespace e2e_runs;

namespace {

const wchar_t kHangul[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568";  // "inbox": no code page here spells it

std::string WindowsFolder() {
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return windows;
}

class RefusedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TearDown();
        RemoveTree(temp);
        MakeDirs(temp);
        for (const char* name : {"TEMP", "TMP"}) {
            saved.push_back(Env(name));
            SetEnvironmentVariableA(name, temp.c_str());
        }
    }
    void TearDown() override {
        process.Kill();
        CleanUp(kApp);
        // What an install into the root would have left there (the program before this check).
        for (const char* name : {"SETUP.EXE", "SETUP.INF", "SETUP.REC", "Mail.exe", "Mail.ini"})
            DeleteFileA((std::string("C:\\") + name).c_str());
        RemoveTree("C:\\doc");
        RemoveTree(WindowsFolder() + "\\Install Tests");
        const char* names[] = {"TEMP", "TMP"};
        for (size_t i = 0; i < saved.size(); ++i)
            SetEnvironmentVariableA(names[i], saved[i].c_str());
        saved.clear();
    }
    // Every log of the run's temporary folder, one after the other.
    std::string Logs() const {
        std::string all;
        for (const std::string& name : ListFolder(temp))
            all += ReadFileBytes(temp + name);
        return all;
    }
    // OK on the dialog with its folder box showing shown: a box names folder, and the dialog
    // stays open, the box as it was; then Cancel ends the run with 1.
    void ExpectRefusedAtOk(HWND dialog, const std::string& folder, const std::string& shown) {
        std::string typed = robot::ControlText(dialog, 1001);
        robot::Press(dialog, IDOK);
        HWND box = process.WaitForMessageBox(30000);
        ASSERT_NE(nullptr, box);
        std::string text = robot::ReadMessageBox(box).text;
        EXPECT_NE(std::string::npos, text.find(folder)) << text;
        robot::Press(box, IDOK);
        ASSERT_TRUE(robot::WaitUntilGone(box));
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_TRUE(robot::IsVisible(dialog, 1001));
        EXPECT_EQ(shown, robot::ControlText(dialog, 1001));
        EXPECT_EQ(typed, robot::ControlText(dialog, 1001));
        robot::Press(dialog, IDCANCEL);
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(1u, code);
    }
    void ExpectNothingInstalled() {
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
        EXPECT_FALSE(PathExists("C:\\SETUP.EXE"));
        EXPECT_FALSE(PathExists("C:\\Mail.exe"));
        EXPECT_FALSE(PathExists(WindowsFolder() + "\\Install Tests"));
        EXPECT_FALSE(PathExists(ProposedFolder(kApp)));
    }

    const std::string kApp = "RefusedFolderApp";
    TempFolder source{"refused-source"};
    FixtureApp app = MakeApp(source, kApp);
    std::string temp = source / "Temp\\";
    std::vector<std::string> saved;
    robot::Process process;
};

TEST_F(RefusedFolderTest, TypedRootOrSystemFolderIsRefusedAndTheDialogStays) {
    const std::string windows = WindowsFolder();
    const std::string programFiles = ProgramUnderTestProgramFiles();
    const std::string profile = SpecialFolder(CSIDL_PROFILE);
    char shortForm[MAX_PATH] = "";
    GetShortPathNameA(programFiles.c_str(), shortForm, MAX_PATH);
    struct Case { std::string typed; std::wstring typedWide; std::string named; } cases[] = {
        {"C:\\", L"", "C:\\"},
        {"c:", L"", "c:\\"},  // made full as the dialog makes it
        {windows, L"", windows},
        {windows + "\\Install Tests\\" + kApp, L"", windows + "\\Install Tests\\" + kApp + "\\"},
        // A name the code page lacks: the folder is made to be named, and goes again.
        {"", Wide(windows + "\\Install Tests\\") + kHangul, windows + "\\Install Tests\\"},
        {programFiles, L"", programFiles},
        {shortForm, L"", shortForm},
        {profile, L"", profile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.empty() ? ShortName(c.typedWide) : c.typed);
        ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
        HWND dialog = process.WaitForDialog(chooser::SetupCaption());
        ASSERT_NE(nullptr, dialog);
        if (c.typed.empty())
            robot::SetControlTextWide(dialog, 1001, c.typedWide);
        else
            robot::SetControlText(dialog, 1001, c.typed);
        ExpectRefusedAtOk(dialog, c.named, robot::ControlText(dialog, 1001));
        ExpectNothingInstalled();
        EXPECT_NE(std::string::npos, Logs().find("refused: a drive's root or a system folder"));
        TearDown();
        SetUp();
    }
}

TEST_F(RefusedFolderTest, PickedThroughBrowseIsRefused) {
    std::string windowsName = WindowsFolder().substr(3);
    struct Case { std::vector<std::string> lines; std::string picked; } cases[] = {
        {{}, "C:\\"},
        {{windowsName}, WindowsFolder() + "\\"},
        {{windowsName, "system32"}, WindowsFolder() + "\\system32\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
        HWND dialog = process.WaitForDialog(chooser::SetupCaption());
        ASSERT_NE(nullptr, dialog);
        robot::Press(dialog, chooser::kBrowse);
        HWND picker = process.WaitForDialog(chooser::ChooserCaption());
        ASSERT_NE(nullptr, picker);
        chooser::DoubleClickLine(picker, 0);
        ASSERT_TRUE(chooser::WaitForDirText(picker, "C:\\"));
        std::string at = "C:";
        for (const std::string& line : c.lines) {
            int index = chooser::FindLine(picker, line);
            ASSERT_GE(index, 0) << line;
            chooser::DoubleClickLine(picker, index);
            at += "\\" + line;
            ASSERT_TRUE(chooser::WaitForDirText(picker, at)) << robot::ControlText(picker, chooser::kDirEdit);
        }
        chooser::FocusControl(picker, IDOK);
        robot::Press(picker, IDOK);
        ASSERT_TRUE(robot::WaitUntilGone(picker));
        ASSERT_TRUE(robot::WaitFor([&] { return lstrcmpiA(robot::ControlText(dialog, 1001).c_str(), c.picked.c_str()) == 0; }, 5000))
            << robot::ControlText(dialog, 1001);
        ExpectRefusedAtOk(dialog, robot::ControlText(dialog, 1001), robot::ControlText(dialog, 1001));
        ExpectNothingInstalled();
        TearDown();
        SetUp();
    }
}

TEST_F(RefusedFolderTest, SilentRunProposedARootOrSystemFolderEnds2) {
    const std::string windows = WindowsFolder();
    struct Case { std::string earlierFolder; } cases[] = {
        {"C:\\"},
        {windows + "\\Install Tests\\" + kApp + "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlierFolder);
        // An earlier install's entry names the folder: the silent run proposes it.
        WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString",
                       "\"" + c.earlierFolder + "SETUP.EXE\" u", ProgramUnderTestView());
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        EXPECT_EQ(2u, FinishRun(process, true));
        DeleteRegTree(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView());
        ExpectNothingInstalled();
        std::string log = Logs();
        EXPECT_NE(std::string::npos, log.find("refused: a drive's root or a system folder: " + c.earlierFolder)) << log;
        TearDown();
        SetUp();
    }
}

}  // namespace
