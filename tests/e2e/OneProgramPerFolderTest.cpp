// Two programs in one folder would uninstall each other: the second install is refused with a
// box (or, silent, an exit code of its own), and the first stays whole and removable. The same
// program into its own folder (an upgrade, a reinstall) works as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"

using namespace e2e_runs;

namespace {

class OneProgramPerFolderTest : public ::testing::Test {
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override {
        process.Kill();
        CleanUp(kFirst);
        CleanUp(kSecond);
        DeleteRegTree(HKEY_LOCAL_MACHINE, UninstallEntry(kOtherEntry), ProgramUnderTestView());
    }
    FixtureApp Package(const std::string& appTitle, const std::string& content) {
        return MakeFixtureApp(dir / appTitle + "\\", Settings(appTitle),
                              {{"Mail.exe", content}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
    }
    // Installs app through the dialog into folder, as a user typing it.
    void InstallInto(const FixtureApp& app, const std::string& folder) {
        ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
        HWND dialog = process.WaitForDialog(chooser::SetupCaption());
        ASSERT_NE(nullptr, dialog);
        robot::SetControlText(dialog, 1001, folder);
        robot::Press(dialog, IDOK);
        DWORD code = 99;
        ASSERT_TRUE(robot::RunToEnd(process, &code));
        EXPECT_EQ(0u, code);
    }

    const std::string kFirst = "FolderFirstApp";
    const std::string kSecond = "FolderSecondApp";
    const std::string kOtherEntry = "OtherVendor.Folder";
    TempFolder dir{"one-folder"};
    FixtureApp first = Package(kFirst, "first program");
    FixtureApp second = Package(kSecond, "second program");
    robot::Process process;
};

TEST_F(OneProgramPerFolderTest, SecondProgramIsRefusedAndTheFirstStaysWhole) {
    // The second program's proposed folder, which the dialog offers and a silent run takes.
    const std::string shared = ProposedFolder(kSecond);
    struct Case { bool byEntryOnly; bool silent; } cases[] = {
        {false, false}, {false, true}, {true, false}, {true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.byEntryOnly ? "another publisher's entry" : "the first program installed") +
                     (c.silent ? ", silent" : ", interactive"));
        std::string holder = c.byEntryOnly ? "Other Vendor Mail" : kFirst + " Product";
        if (c.byEntryOnly) {
            MakeDirs(shared);
            WriteFileBytes(shared + "Other.exe", "another publisher's program");
            WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kOtherEntry), "DisplayName", holder,
                           ProgramUnderTestView());
            WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kOtherEntry), "InstallLocation", shared,
                           ProgramUnderTestView());
        } else {
            InstallInto(first, shared);
        }

        ASSERT_TRUE(process.Start(second.setupExe, c.silent ? "s" : "", second.folder));
        DWORD code = 99;
        if (c.silent) {
            bool sawWindow = true;
            EXPECT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000));
            EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
            EXPECT_EQ(6u, code);
        } else {
            HWND dialog = process.WaitForDialog(chooser::SetupCaption());
            ASSERT_NE(nullptr, dialog);
            robot::Press(dialog, IDOK);
            HWND box = process.WaitForMessageBox(30000);
            ASSERT_NE(nullptr, box);
            std::string text = robot::ReadMessageBox(box).text;
            EXPECT_NE(std::string::npos, text.find(shared)) << text;
            EXPECT_NE(std::string::npos, text.find(holder)) << text;
            robot::Press(box, IDOK);
            ASSERT_TRUE(robot::WaitUntilGone(box));
            // The dialog stays open with the folder box, for another folder.
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_TRUE(robot::IsVisible(dialog, 1001));
            EXPECT_EQ(shared, robot::ControlText(dialog, 1001));
            robot::Press(dialog, IDCANCEL);
            ASSERT_TRUE(process.WaitForExit(&code));
            EXPECT_EQ(1u, code);
        }
        // Nothing of the second program; the first as it was.
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kSecond), ProgramUnderTestView()));
        if (c.byEntryOnly) {
            EXPECT_EQ((std::vector<std::string>{"Other.exe"}), ListFolder(shared));
            DeleteRegTree(HKEY_LOCAL_MACHINE, UninstallEntry(kOtherEntry), ProgramUnderTestView());
            RemoveTree(shared);
            continue;
        }
        EXPECT_EQ("first program", ReadFileBytes(shared + "Mail.exe"));
        EXPECT_NE(std::string::npos, ReadFileBytes(shared + "SETUP.INF").find("AppTitle=" + kFirst));
        EXPECT_EQ("\"" + shared + "SETUP.EXE\" u", UninstallCommand(kFirst));
        RunStoredUninstall(kFirst);
        EXPECT_FALSE(PathExists(shared + "Mail.exe"));
        EXPECT_FALSE(PathExists(shared + "SETUP.INF"));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kFirst), ProgramUnderTestView()));
        RemoveTree(shared);
    }
}

TEST_F(OneProgramPerFolderTest, TheSameProgramReinstallsIntoItsOwnFolder) {
    const std::string folder = dir / "Shared\\";
    InstallInto(first, folder);
    // A newer version of the same program: silent (the earlier folder is proposed) and typed.
    WriteFileBytes(first.folder + "Mail.exe", "first program, version 2");
    ASSERT_TRUE(process.Start(first.setupExe, "s", first.folder));
    EXPECT_EQ(0u, FinishRun(process, true));
    EXPECT_EQ("first program, version 2", ReadFileBytes(folder + "Mail.exe"));
    WriteFileBytes(first.folder + "Mail.exe", "first program, version 3");
    InstallInto(first, folder);
    EXPECT_EQ("first program, version 3", ReadFileBytes(folder + "Mail.exe"));
    RunStoredUninstall(kFirst);
    EXPECT_FALSE(PathExists(folder + "Mail.exe"));
}

}  // namespace
