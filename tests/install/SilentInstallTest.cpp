// The silent install of the real program: no window, a complete install, a meaningful exit code.
#include <gtest/gtest.h>
#include <functional>
#include "install/InstallFixture.h"

using namespace install_fixture;

namespace {

class SilentInstallTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUp(kApp); }
    void TearDown() override { CleanUp(kApp); }
    const std::string kApp = "SilentTestApp";
    TempFolder dir{"silent"};
    FixtureApp app = MakeApp(dir, kApp);
    robot::Process process;
};

TEST_F(SilentInstallTest, NoWindowAndACompleteInstall) {
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    bool sawWindow = true;
    DWORD code = 99;
    ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000));
    EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
    EXPECT_EQ(0u, code);
    ExpectInstalled(ProposedFolder(kApp));
    EXPECT_EQ(SzBytes("\"" + ProposedFolder(kApp) + "SETUP.EXE\" u"),
              ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", ProgramUnderTestView()).bytes);
}

// The installed copy run again proposes its own folder: every file is its own target.
TEST_F(SilentInstallTest, InstalledCopyRunAgainEndsByItself) {
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    DWORD code = 99;
    ASSERT_TRUE(process.WaitForExit(&code, 60000));
    ASSERT_EQ(0u, code);
    std::string target = ProposedFolder(kApp);
    ASSERT_TRUE(process.Start(target + "SETUP.EXE", "s", target));
    bool sawWindow = true;
    code = 99;
    ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000)) << "the installed copy did not end";
    EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
    EXPECT_EQ(0u, code);
    ExpectInstalled(target);
}

TEST_F(SilentInstallTest, FolderThatCannotBeCreatedEndsTheRun) {
    // An earlier install's folder now lies below a file.
    WriteFileBytes(dir / "blocker", "a file");
    WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", dir / "blocker\\sub\\SETUP.EXE u",
                   ProgramUnderTestView());
    ASSERT_TRUE(process.Start(app.setupExe, "S", app.folder));
    bool sawWindow = true;
    DWORD code = 99;
    ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000)) << "the hidden run did not end";
    EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
    EXPECT_EQ(2u, code);
    EXPECT_FALSE(PathExists(dir / "blocker\\sub"));
}

// Nobody is there to answer a box: a failed run shows nothing and ends with 3. A file that
// cannot be placed takes the whole run back; a shortcut that cannot be written leaves the
// installed files and the entry.
TEST_F(SilentInstallTest, FailuresShowNothingAndEndWith3) {
    struct Case {
        const char* what;
        std::function<void(const std::string& target)> arrange;
        bool undone;
    } cases[] = {
        {"program that cannot be copied", [](const std::string& target) { MakeDirs(target + "Mail.exe"); }, true},
        {"source that is a folder", [&](const std::string&) { MakeDirs(app.folder + "Extra.dat"); }, true},
        {"source that cannot be opened",
         [&](const std::string&) { WriteFileBytes(app.folder + "Extra.dat", "x"); }, true},
        {"shortcut that cannot be written", [](const std::string&) {}, false},
    };
    for (const auto& c : cases) {
        CleanUp(kApp);
        RemoveTree(app.folder + "Extra.dat");
        std::string target = ProposedFolder(kApp);
        std::string settings = Settings(kApp) + "File4=Extra.dat\n";
        if (!c.undone)  // a link name that makes the shortcut's path reach MAX_PATH
            settings += "[Group]\nItem0=Mail.exe>" + std::string(250, 'n') + "\n";
        WriteFileBytes(app.settings, settings);
        c.arrange(target);
        // Held without sharing, as a medium that fails or a program that locks the file.
        HANDLE lock = CreateFileA((app.folder + "Extra.dat").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        bool sawWindow = true;
        DWORD code = 99;
        ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000)) << c.what << ": the hidden run waits";
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        EXPECT_FALSE(sawWindow) << c.what << ": " << process.FirstVisibleWindow();
        EXPECT_EQ(3u, code) << c.what;
        EXPECT_EQ(!c.undone, PathExists(target + "doc\\Help.txt")) << c.what;
        EXPECT_EQ(!c.undone, RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView())) << c.what;
        RemoveTree(target);
    }
}

}  // namespace
