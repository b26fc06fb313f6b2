// The silent uninstall ("us", the entry's QuietUninstallString) as a deployment tool runs it,
// as SYSTEM on no one's desktop: no window at all, ever, and every outcome of the confirmed
// uninstall in its exit code, the final message only in the log.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"

using namespace e2e_runs;

namespace {

const char kApp[] = "QuietApp";
const char kRunLock[] = "Global\\SetupRunLock-{937618E1-5684-4F85-A653-C9E5C94B306E}";

class SilentUninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanUp(kApp);
        robot::Process process;
        ASSERT_TRUE(process.Start(package.setupExe, "s", package.folder));
        ASSERT_EQ(0u, FinishRun(process, true));
        installed = ProposedFolder(kApp);
        ASSERT_TRUE(PathExists(installed + "Mail.exe"));
    }
    void TearDown() override { CleanUp(kApp); }

    std::string QuietCommand() {
        return ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "QuietUninstallString", ProgramUnderTestView())
            .bytes.c_str();
    }
    // Runs commandLine to its end; no window may show. The exit code.
    DWORD RunUnseen(const std::string& commandLine) {
        robot::Process process;
        EXPECT_TRUE(process.StartCommandLine(commandLine)) << commandLine;
        bool sawWindow = true;
        DWORD code = 99;
        EXPECT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000)) << commandLine;
        EXPECT_FALSE(sawWindow) << commandLine << ": " << process.FirstVisibleWindow();
        return code;
    }

    TempFolder dir{"silent-uninstall"};
    FixtureApp package = MakeApp(dir, kApp);
    std::string installed;
};

TEST_F(SilentUninstallTest, TheStoredQuietCommandRemovesEverythingAndShowsNothing) {
    const std::string command = QuietCommand();
    EXPECT_EQ("\"" + installed + "SETUP.EXE\" us", command);
    EXPECT_EQ(0u, RunUnseen(command));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, InstallStoreKey(kApp), ProgramUnderTestView()));
    EXPECT_FALSE(PathExists(installed + "Mail.exe"));
    EXPECT_FALSE(PathExists(installed + "SETUP.EXE"));
}

TEST_F(SilentUninstallTest, EveryOutcomeIsAnExitCodeAndNoBox) {
    const std::string command = QuietCommand();
    struct Case {
        const char* what;
        DWORD expected;
    };
    // Each row leaves the install as it was, but for the one that removes it, which runs last.
    const std::vector<Case> cases = {
        {"another setup program runs", 1618},
        {"a journal no run of the program wrote", 8},
        {"the package's copy hands it on to the installed one", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string what = c.what;
        DWORD code = 99;
        if (what == "another setup program runs") {
            HANDLE lock = CreateMutexA(NULL, FALSE, kRunLock);
            ASSERT_NE(nullptr, lock);
            ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(lock, 0));
            code = RunUnseen(command);
            ReleaseMutex(lock);
            CloseHandle(lock);
        } else if (what == "a journal no run of the program wrote") {
            WriteFileBytes(installed + "SETUP.JNL", "State=Running \r\nMade=0\r\nCreate=0,Mail.exe\r\nEnd=\r\n");
            code = RunUnseen(command);
            DeleteFileA((installed + "SETUP.JNL").c_str());
        } else {
            code = RunUnseen("\"" + package.setupExe + "\" us");
        }
        EXPECT_EQ(c.expected, code);
        EXPECT_EQ(c.expected != 0, PathExists(installed + "Mail.exe"));
        EXPECT_EQ(c.expected != 0, RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
    }
}

TEST_F(SilentUninstallTest, WithoutTheListOfFilesItSaysSoByItsCode) {
    // The settings file and the record deleted by hand: the entry and the program go, the files
    // stay, and the code says so (9) where the confirmed uninstall shows a box.
    ASSERT_TRUE(DeleteFileA((installed + "SETUP.INF").c_str()));
    ASSERT_TRUE(DeleteFileA((installed + "SETUP.REC").c_str()));
    EXPECT_EQ(9u, RunUnseen(QuietCommand()));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
    EXPECT_TRUE(PathExists(installed + "Mail.exe"));
    // With nothing left that names it, the program has nothing to uninstall (4), still unseen.
    CleanUp(kApp);
    MakeDirs(installed);
    WriteFileBytes(installed + "SETUP.EXE", ReadFileBytes(package.setupExe));
    EXPECT_EQ(4u, RunUnseen("\"" + installed + "SETUP.EXE\" us"));
}

}  // namespace
