// The real program's uninstall removes what an install placed even when the files came from
// read-only media or the application is still running.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kEntry = std::string(kUninstallKey) + "\\LeftoverApp";
const char kSettings[] = "[Settings]\nAppTitle=LeftoverApp\nVender=Leftover Pub\nProduct=Leftover Mail\n"
                         "UninstMessage=Gone\n"
                         "[Files]\nFile0=Mail.exe\nFile1=Readme.txt\nFile2=Mail.ini\nFile3=Help.hlp\n"
                         "File4=tool.exe>bin\\tool.exe\n";

class LeftoverFilesTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUp(); }
    void TearDown() override {
        for (const auto& file : ListFolder(target))
            SetFileAttributesA((target + file).c_str(), FILE_ATTRIBUTE_NORMAL);
        CleanUp();
    }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        for (const auto& hive : UserHives())
            DeleteRegTree(HKEY_USERS, hive + "\\Software\\Leftover Pub");
        RemoveTree(ProgramUnderTestProgramFiles() + "Leftover Pub");
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS})
            RemoveTree(SpecialFolder(csidl) + "Leftover Mail");
        for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY})
            DeleteFileA((SpecialFolder(csidl) + "Leftover Mail.lnk").c_str());
    }

    // The application's folder; with readOnly every file in it is read-only, as on a CD.
    FixtureApp MakeSource(bool readOnly) {
        FixtureApp app = MakeFixtureApp(dir / "Leftover Source", kSettings,
                                        {{"Readme.txt", "readme"}, {"Mail.ini", "settings"}, {"Help.hlp", "help"},
                                         {"tool.exe", "tool"}});
        CopyFileA(FixtureMainExe().c_str(), (app.folder + "Mail.exe").c_str(), FALSE);
        if (readOnly)
            for (const auto& file : ListFolder(app.folder))
                SetFileAttributesA((app.folder + file).c_str(), FILE_ATTRIBUTE_READONLY);
        return app;
    }

    void SilentInstall(const FixtureApp& app) {
        robot::Process process;
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code, 60000));
        ASSERT_EQ(0u, code);
    }

    // Runs the installed copy with "u" and confirms both boxes.
    void Uninstall() {
        robot::Process process;
        ASSERT_TRUE(process.Start(target + "SETUP.EXE", "u", target));
        HWND confirmation = process.WaitForMessageBox();
        ASSERT_NE(nullptr, confirmation);
        robot::Press(confirmation, IDOK);
        HWND final = process.WaitForWindow([&](HWND w) { return robot::IsMessageBox(w) && w != confirmation; });
        ASSERT_NE(nullptr, final);
        EXPECT_EQ("Gone", robot::ReadMessageBox(final).text);
        robot::Press(final, IDOK);
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code);
    }

    PendingRenames pending;
    TempFolder dir{"leftover"};
    std::string target = ProgramUnderTestProgramFiles() + "Leftover Pub\\LeftoverApp\\";
};

TEST_F(LeftoverFilesTest, FilesFromReadOnlyMediaAreRemoved) {
    FixtureApp app = MakeSource(true);
    SilentInstall(app);
    ASSERT_TRUE(GetFileAttributesA((target + "Readme.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    // A read-only file of the user's beside them is not the uninstall's to touch.
    WriteFileBytes(target + "user.dat", "mine");
    SetFileAttributesA((target + "user.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    Uninstall();
    // What stays: the setup program moved aside (deleted at the next start), the folder made
    // for an entry, and the user's file with its attribute.
    std::string aside = MovedAsideProgram(target);
    EXPECT_EQ((std::vector<std::string>{"bin", "user.dat", aside}), ListFolder(target));
    EXPECT_TRUE(ListFolder(target + "bin").empty());
    EXPECT_TRUE(GetFileAttributesA((target + "user.dat").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ((std::vector<std::string>{target + aside}), pending.AddedDeletionsIn(target));
    for (const auto& file : ListFolder(app.folder))
        SetFileAttributesA((app.folder + file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Copies that an interrupted run of an older build left beside the application's files go with
// them; a user's file of such a name that is no copy of the application's, or whose extension
// only begins like a copy's, stays.
TEST_F(LeftoverFilesTest, InterruptedRunsCopiesAreRemoved) {
    FixtureApp app = MakeSource(false);
    SilentInstall(app);
    for (const char* copy : {"Mail.exe.~old", "Readme.txt.~new", "bin\\tool.exe.~old", "SETUP.INF.~old",
                             "SETUP.EXE.~old", "SETUP.REC.~tmp", "notes.txt.~old", "Mail.exe.~older"})
        WriteFileBytes(target + copy, "left");
    Uninstall();
    std::string aside = MovedAsideProgram(target);
    EXPECT_EQ((std::vector<std::string>{"Mail.exe.~older", "bin", "notes.txt.~old", aside}), ListFolder(target));
    EXPECT_TRUE(ListFolder(target + "bin").empty());
}

TEST_F(LeftoverFilesTest, RunningApplicationGoesAtTheNextStart) {
    FixtureApp app = MakeSource(false);
    SilentInstall(app);
    robot::Process mail;
    ASSERT_TRUE(mail.Start(target + "Mail.exe", "stay", target));
    // The program writes its mark with no sharing: it can go once the program has closed it.
    ASSERT_TRUE(robot::WaitFor([&] { return DeleteFileA((target + "started.txt").c_str()) != 0; }));
    Uninstall();
    // The running program could not go now; everything else did.
    EXPECT_TRUE(PathExists(target + "Mail.exe"));
    EXPECT_EQ(1, pending.AddedDeletions(target + "Mail.exe"));
    EXPECT_EQ(0, pending.AddedDeletions(target + "Readme.txt"));
    std::string aside = MovedAsideProgram(target);
    EXPECT_EQ((std::vector<std::string>{"Mail.exe", "bin", aside}), ListFolder(target));
    mail.Kill();
    RestartWindows();
    EXPECT_FALSE(PathExists(target + "Mail.exe"));
    EXPECT_FALSE(PathExists(target + aside));
}

}  // namespace
