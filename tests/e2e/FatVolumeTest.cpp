// An install onto a volume that keeps no permissions (F:, FAT, made by fat-drive.sh): the
// install goes on, the log says that any user can change the program there, and the
// interactive completion message says so too; a silent run only logs it. (Wine 8's
// GetVolumeInformationA calls such a drive NTFS; asked through an open handle, it says FAT.)
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"
#include "support/UnixLink.h"

using namespace e2e_runs;

namespace {

const char kFolder[] = "F:\\Apps\\Mail\\";

class FatVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanUp(kApp);
        RemoveTree(kFolder);
        RemoveTree(temp.Path());
        MakeDirs(temp.Path());
        // The program's log goes to a temporary folder of the test's own.
        for (const char* name : {"TEMP", "TMP"})
            SetEnvironmentVariableA(name, temp.Path().c_str());
    }
    void TearDown() override {
        process.Kill();
        CleanUp(kApp);
        RemoveTree("F:\\Apps\\");
    }

    // The text of the one log in the temporary folder, which the next run's log replaces.
    std::string TakeLog() {
        std::vector<std::string> logs = ListFolder(temp.Path());
        EXPECT_EQ(1u, logs.size());
        std::string text = logs.empty() ? "" : ReadFileBytes(temp / logs[0]);
        for (const std::string& log : logs)
            DeleteFileA((temp / log).c_str());
        return text;
    }

    const std::string kApp = "FatVolumeApp";
    TempFolder source{"fat-source"};
    TempFolder temp{"fat-temp"};
    FixtureApp app = MakeApp(source, kApp);
    robot::Process process;
};

TEST_F(FatVolumeTest, InstallGoesOnAndSaysAnyUserCanChangeTheProgram) {
    const std::string sentence = IsJapaneseCodePage()
                                     ? Ansi("このコンピューターのどのユーザーもこのプログラムを変更できます。")
                                     : "Any user of this computer can change the program in its folder";
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent" : "interactive");
        CleanUp(kApp);
        // An earlier install's entry makes the dialog propose the folder on F:.
        WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", std::string(kFolder) + "SETUP.EXE u",
                       ProgramUnderTestView());
        MakeDirs(kFolder);
        ASSERT_TRUE(SetUnixMode(kFolder, "777"));
        ASSERT_TRUE(process.Start(app.setupExe, silent ? "s" : "", app.folder));
        std::vector<std::string> boxes;
        EXPECT_EQ(0u, FinishRun(process, silent, &boxes));
        ExpectInstalled(kFolder);
        // Nothing was set: there is nothing to set.
        EXPECT_EQ("777", UnixMode(kFolder));
        std::string log = TakeLog();
        EXPECT_NE(std::string::npos, log.find("install folder: its volume keeps no permissions (FAT, exFAT): any user "
                                              "can change the program"))
            << log;
        if (silent) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_NE(std::string::npos, boxes[0].find(sentence)) << boxes[0];
        }
        RunStoredUninstall(kApp);
        TakeLog();
        EXPECT_FALSE(PathExists(std::string(kFolder) + "Mail.exe"));
    }
}

}  // namespace
