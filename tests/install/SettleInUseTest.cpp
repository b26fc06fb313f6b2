// An upgrade ended right after its commit, while the application still ran: its new program
// waits beside the old one, not yet in the restart's list. The next start settles the run: a
// program that has ended since takes its new version at once; one that still runs waits for
// the restart, and the start says so.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const DWORD kKilled = 0xDEAD;
const std::string kEntry = std::string(kUninstallKey) + "\\SettleApp";
const char kSettings[] = "[Settings]\nAppTitle=SettleApp\nVender=Settle Pub\nProduct=Settle Mail\n"
                         "UninstMessage=Gone\n[Files]\nFile0=Mail.exe\nFile1=Lib.dll\n";
const char kSettledText[] = "An earlier installation of this program that was interrupted has been finished. Files of "
                            "it that are still in use are replaced when Windows restarts: restart Windows to finish it.";

class SettleInUseTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUp(); }
    void TearDown() override {
        mail.Kill();
        CleanUp();
    }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kClientsKey) + "Mail\\Settle Mail", ProgramUnderTestView());
        RemoveTree(ProgramUnderTestProgramFiles() + "Settle Pub");
    }
    FixtureApp MakeVersion(int version) {
        FixtureApp app = MakeFixtureApp(dir / ("v" + std::to_string(version)), kSettings,
                                        {{"Lib.dll", "lib " + std::to_string(version)}});
        CopyFileA((version == 1 ? FixtureMainExe() : FixtureVersionedExe()).c_str(), (app.folder + "Mail.exe").c_str(),
                  FALSE);
        return app;
    }
    DWORD Silent(const FixtureApp& app, int killAfter = 0) {
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", killAfter ? std::to_string(killAfter).c_str() : NULL);
        robot::Process process;
        EXPECT_TRUE(process.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        EXPECT_TRUE(process.WaitForExit(&code, 60000));
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", NULL);
        return code;
    }
    // Version 1 installed and running, version 2's run ended right after its commit: the last
    // step before the end at which the journal says complete and nothing is in the list yet.
    // False for a program without kill points.
    bool CutAfterTheCommit(const FixtureApp& v1, const FixtureApp& v2) {
        for (int step = 30; step > 0; --step) {
            // Each try's own renames leave the list with it.
            PendingRenames tried;
            mail.Kill();
            CleanUp();
            EXPECT_EQ(0u, Silent(v1));
            EXPECT_TRUE(mail.Start(target + "Mail.exe", "stay", target));
            EXPECT_TRUE(robot::WaitFor([&] { return DeleteFileA((target + "started.txt").c_str()) != 0; }));
            if (Silent(v2, step) != kKilled || !PathExists(target + "SETUP.JNL"))
                continue;  // the run outlived the step, or was cut past its end
            if (ReadFileBytes(target + "SETUP.JNL").find("State=Complete") == std::string::npos)
                return false;  // before the commit: no step lies between
            if (PathExists(target + "Mail.exe.~new") && tried.AddedRenamesInto(target).empty())
                return true;
        }
        return false;
    }
    // Starts v2's setup with its dialog and cancels it; boxes before the dialog are read and
    // confirmed. The exit code.
    DWORD DialogCancelled(const FixtureApp& v2, std::vector<std::string>& boxes) {
        robot::Process setup;
        EXPECT_TRUE(setup.Start(v2.setupExe, "", v2.folder));
        HWND dialog = NULL;
        for (int i = 0; i < 3 && !dialog; ++i) {
            HWND w = setup.WaitForWindow([](HWND h) {
                char caption[64] = "";
                GetWindowTextA(h, caption, sizeof(caption));
                return robot::IsMessageBox(h) || std::string(caption) == "Setup";
            });
            if (!w)
                break;
            if (robot::IsMessageBox(w)) {
                boxes.push_back(robot::ReadMessageBox(w).text);
                robot::Press(w, IDOK);
                robot::WaitUntilGone(w);
            } else {
                dialog = w;
            }
        }
        EXPECT_NE(nullptr, dialog);
        if (dialog)
            robot::Press(dialog, IDCANCEL);
        DWORD code = 99;
        EXPECT_TRUE(setup.WaitForExit(&code));
        return code;
    }

    PendingRenames pending;
    TempFolder dir{"settle"};
    std::string target = ProgramUnderTestProgramFiles() + "Settle Pub\\SettleApp\\";
    robot::Process mail;
};

TEST_F(SettleInUseTest, AProgramEndedSinceTakesItsNewVersionAtOnce) {
    FixtureApp v1 = MakeVersion(1), v2 = MakeVersion(2);
    if (!CutAfterTheCommit(v1, v2))
        GTEST_SKIP() << "the program under test has no kill points (a release build)";
    mail.Kill();
    std::vector<std::string> boxes;
    EXPECT_EQ(1u, DialogCancelled(v2, boxes));
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_TRUE(ReadFileBytes(FixtureVersionedExe()) == ReadFileBytes(target + "Mail.exe")) << "Mail.exe is not version 2";
    EXPECT_EQ("lib 2", ReadFileBytes(target + "Lib.dll"));
    EXPECT_EQ((std::vector<std::string>{"Lib.dll", "Mail.exe", "SETUP.EXE", "SETUP.INF", "SETUP.REC"}), ListFolder(target));
    EXPECT_EQ(std::vector<std::string>(), pending.AddedRenamesInto(target));
}

TEST_F(SettleInUseTest, AProgramStillRunningWaitsForTheRestartAndTheStartSaysSo) {
    FixtureApp v1 = MakeVersion(1), v2 = MakeVersion(2);
    if (!CutAfterTheCommit(v1, v2))
        GTEST_SKIP() << "the program under test has no kill points (a release build)";
    std::vector<std::string> boxes;
    EXPECT_EQ(3010u, DialogCancelled(v2, boxes));
    ASSERT_EQ(1u, boxes.size());
    if (!IsJapaneseCodePage()) {
        EXPECT_EQ(kSettledText, boxes[0]);
    }
    EXPECT_TRUE(ReadFileBytes(FixtureMainExe()) == ReadFileBytes(target + "Mail.exe")) << "Mail.exe is not version 1";
    EXPECT_EQ((std::vector<std::string>{target + "Mail.exe.~new>" + target + "Mail.exe"}), pending.AddedRenamesInto(target));
    mail.Kill();
    RestartWindows();
    EXPECT_TRUE(ReadFileBytes(FixtureVersionedExe()) == ReadFileBytes(target + "Mail.exe")) << "Mail.exe is not version 2";
}

}  // namespace
