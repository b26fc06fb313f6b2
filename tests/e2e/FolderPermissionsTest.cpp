// The install folder's permissions, read back after the real program ran. An install folder
// that every user could change (outside Program Files, C:\Apps\...) gets Program Files'
// permissions before the first file lands, and keeps them at the upgrade; Program Files itself
// is not touched. Under Wine a folder's permissions are its Unix mode bits: a folder made 777
// reads back with write for Everyone, and the other-write bit goes once the program set them.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include "e2e/Runs.h"
#include "support/Permissions.h"
#include "support/UnixLink.h"

using namespace e2e_runs;

namespace {

bool OtherWrite(const std::string& mode) { return mode.size() == 3 && ((mode[2] - '0') & 2); }

class FolderPermissionsTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUp(kApp); }
    void TearDown() override {
        process.Kill();
        CleanUp(kApp);
    }

    DWORD RunSilent() {
        EXPECT_TRUE(process.Start(app.setupExe, "s", app.folder));
        return FinishRun(process, true);
    }

    // Neither the folder nor what the install put in it can be changed by every user.
    void ExpectClosed(const std::string& target, const char* when) {
        for (const char* name : {"", "Mail.exe", "doc", "doc\\Help.txt", "Mail.ini", "SETUP.EXE", "SETUP.INF"}) {
            std::string path = target + name;
            EXPECT_FALSE(WritableByAll(path)) << when << ": " << path << " " << DaclSddl(path);
            EXPECT_FALSE(OtherWrite(UnixMode(path))) << when << ": " << path << " mode " << UnixMode(path);
        }
    }

    const std::string kApp = "PermissionsApp";
    TempFolder source{"permissions-source"};
    TempFolder dir{"permissions"};
    FixtureApp app = MakeApp(source, kApp);
    robot::Process process;
};

TEST_F(FolderPermissionsTest, AFolderOpenToAllIsClosedAndProgramFilesIsLeftAlone) {
    struct Case {
        const char* what;
        bool outside;  // into a folder below the test folder (an earlier entry proposes it), else Program Files
        std::function<void(const std::string& target)> open;  // how the folder was made open to all first
    } cases[] = {
        {"a folder made 777 on the host", true,
         [](const std::string& target) {
             MakeDirs(target);
             ASSERT_TRUE(SetUnixMode(target, "777"));
         }},
        {"a folder whose DACL gives Everyone full control", true,
         [](const std::string& target) {
             MakeDirs(target);
             ASSERT_TRUE(SetDaclSddl(target, "D:(A;OICI;FA;;;WD)"));
         }},
        {"the default folder in Program Files", false, [](const std::string&) {}},
    };
    const std::string programFiles = ProgramUnderTestProgramFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CleanUp(kApp);
        std::string target = c.outside ? dir / (std::string("Apps ") + c.what + "\\Mail\\") : ProposedFolder(kApp);
        if (c.outside)
            WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", target + "SETUP.EXE u",
                           ProgramUnderTestView());
        c.open(target);
        if (c.outside) {
            printf("%s, before: %s (mode %s)\n", c.what, DaclSddl(target, true).c_str(), UnixMode(target).c_str());
            ASSERT_TRUE(WritableByAll(target)) << DaclSddl(target);
        }
        std::string programFilesBefore = DaclSddl(programFiles, true);
        std::string programFilesMode = UnixMode(programFiles);

        ASSERT_EQ(0u, RunSilent());
        ExpectInstalled(target);
        std::string after = DaclSddl(target, true);
        printf("%s, after the install: %s (mode %s)\n", c.what, after.c_str(), UnixMode(target).c_str());
        ExpectClosed(target, "install");

        // The upgrade (the same install again) keeps what the first install gave.
        ASSERT_EQ(0u, RunSilent());
        ExpectInstalled(target);
        EXPECT_EQ(after, DaclSddl(target, true));
        ExpectClosed(target, "upgrade");

        EXPECT_EQ(programFilesBefore, DaclSddl(programFiles, true));
        EXPECT_EQ(programFilesMode, UnixMode(programFiles));
        RunStoredUninstall(kApp);
        EXPECT_FALSE(PathExists(target + "Mail.exe"));
    }
}

}  // namespace
