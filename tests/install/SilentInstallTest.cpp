// The silent install of the real program: no window, a complete install, a meaningful exit code.
#include <gtest/gtest.h>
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

TEST_F(SilentInstallTest, ProgramInUseIsReportedEvenWhenSilent) {
    std::string target = ProposedFolder(kApp);
    WriteFileBytes(target + "Mail.exe", "running program");
    HANDLE busy = CreateFileA((target + "Mail.exe").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, busy);
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    HWND box = process.WaitForMessageBox(60000);
    ASSERT_NE(nullptr, box);
    robot::MessageBoxInfo info = robot::ReadMessageBox(box);
    std::string failed = IsJapaneseCodePage()
                             ? Ansi("ファイルのコピーに失敗しました。コピー先のファイルが使用中でないかどうかご確認下さい。")
                             : "Failed to copy files\nPlease make sure the target file is not being used.";
    EXPECT_EQ(failed + "\n\"Mail.exe\" (errcode:32)", info.text);
    EXPECT_EQ("SETUP", info.caption);
    // The icon is compared on screen: wait until the box has drawn it.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ShowsSystemIcon(info, IDI_EXCLAMATION); }, 5000));
    robot::Press(box, IDOK);
    DWORD code = 99;
    ASSERT_TRUE(process.WaitForExit(&code, 60000));
    CloseHandle(busy);
    EXPECT_EQ(3u, code);
    EXPECT_EQ("running program", ReadFileBytes(target + "Mail.exe"));
    EXPECT_EQ("help", ReadFileBytes(target + "doc\\Help.txt"));
    EXPECT_TRUE(PathExists(target + "SETUP.EXE"));
}

}  // namespace
