// The real program installing onto a disk that fills up halfway (Q:, a RAM disk of 512 KB that
// full-disk.sh mounts): no completion message, exit code 3, and either nothing of the run left
// and no entry, or an entry whose stored command removes everything that was copied.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kEntry = std::string(kUninstallKey) + "\\FullApp";
const char kTarget[] = "Q:\\Full App\\";
const char kSettingsHead[] = "[Settings]\nAppTitle=FullApp\nVender=Full Pub\nProduct=Full Mail\nUninstMessage=Gone\n"
                             "[Group]\nItem0=Mail.exe>Full Mail\n[Files]\nFile0=Mail.exe\n";

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(IsDirectory("Q:\\")) << "full-disk.sh mounts the small disk as Q:";
        CleanUp();
    }
    void TearDown() override { CleanUp(); }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kClientsKey) + "Mail\\Full Mail", ProgramUnderTestView());
        RemoveTree(kTarget);
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS})
            RemoveTree(SpecialFolder(csidl) + "Full Mail");
        for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY})
            DeleteFileA((SpecialFolder(csidl) + "Full Mail.lnk").c_str());
    }

    // The application: its main program, then data files of the sizes given (in KB).
    FixtureApp MakeApp(const std::vector<int>& sizesKB) {
        std::string settings = kSettingsHead;
        std::vector<std::pair<std::string, std::string>> files;
        for (size_t i = 0; i < sizesKB.size(); ++i) {
            std::string name = "Data" + std::to_string(i) + ".dat";
            settings += "File" + std::to_string(i + 1) + "=" + name + "\n";
            files.push_back({name, std::string(sizesKB[i] * 1024, static_cast<char>('a' + i))});
        }
        FixtureApp app = MakeFixtureApp(dir / "Full Source", settings, files);
        CopyFileA(FixtureMainExe().c_str(), (app.folder + "Mail.exe").c_str(), FALSE);
        return app;
    }

    // Installs app into Q:, silently (the folder proposed from an earlier entry, as an
    // administrator's update finds it) or through the dialog. Returns the exit code; *boxes
    // counts the message boxes, each confirmed with OK.
    DWORD Install(const FixtureApp& app, bool silent, int* boxes) {
        robot::Process process;
        DWORD code = 99;
        *boxes = 0;
        if (silent) {
            WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", std::string("\"") + kTarget + "SETUP.EXE\" u",
                           ProgramUnderTestView());
            EXPECT_TRUE(process.Start(app.setupExe, "s", app.folder));
            bool sawWindow = true;
            EXPECT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000));
            EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
            return code;
        }
        EXPECT_TRUE(process.Start(app.setupExe, "", app.folder));
        HWND dialog = process.WaitForDialog("Setup");
        EXPECT_NE(nullptr, dialog);
        if (!dialog)
            return code;
        robot::SetControlText(dialog, 1001, kTarget);
        robot::Press(dialog, IDOK);
        EXPECT_TRUE(robot::RunToEnd(process, &code, boxes));
        return code;
    }

    PendingRenames pending;
    TempFolder dir{"full"};
};

TEST_F(FullDiskTest, FullBeforeTheSetupProgramLeavesNothing) {
    // 640 KB of data onto 512 KB: the setup program finds no room.
    FixtureApp app = MakeApp({64, 64, 64, 64, 64, 64, 64, 64, 64, 64});
    for (bool silent : {true, false}) {
        CleanUp();
        int boxes = 0;
        EXPECT_EQ(3u, Install(app, silent, &boxes)) << silent;
        // Interactively one box, which says what failed; no completion message.
        EXPECT_EQ(silent ? 0 : 1, boxes);
        EXPECT_FALSE(PathExists(kTarget)) << silent;
        EXPECT_TRUE(ListFolder("Q:\\").empty()) << silent;
        // No entry written (silently, the one that proposed the folder stays as it was).
        EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", ProgramUnderTestView()).exists);
        EXPECT_FALSE(IsDirectory(SpecialFolder(CSIDL_PROGRAMS) + "Full Mail")) << silent;
    }
}

TEST_F(FullDiskTest, FullOnALargeFileKeepsAWorkingUninstall) {
    // A file larger than the disk fails and leaves no cut copy; the rest fits.
    FixtureApp app = MakeApp({8, 600, 8});
    for (bool silent : {true, false}) {
        CleanUp();
        int boxes = 0;
        EXPECT_EQ(3u, Install(app, silent, &boxes)) << silent;
        EXPECT_EQ(silent ? 0 : 1, boxes);
        EXPECT_EQ((std::vector<std::string>{"Data0.dat", "Data2.dat", "Mail.exe", "SETUP.EXE", "SETUP.INF", "SETUP.REC"}),
                  ListFolder(kTarget))
            << silent;
        EXPECT_EQ(ReadFileBytes(app.setupExe), ReadFileBytes(std::string(kTarget) + "SETUP.EXE"));

        // The stored command, run as Windows' list of installed programs runs it.
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        ASSERT_TRUE(command.exists);
        robot::Process uninstall;
        ASSERT_TRUE(uninstall.StartCommandLine(command.bytes.c_str()));
        DWORD code = 99;
        int uninstallBoxes = 0;
        ASSERT_TRUE(robot::RunToEnd(uninstall, &code, &uninstallBoxes));
        EXPECT_EQ(0u, code);
        std::vector<std::string> left = ListFolder(kTarget);
        ASSERT_EQ(1u, left.size()) << silent;
        EXPECT_EQ(MovedAsideProgram(kTarget), left[0]);
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView()));
    }
}

}  // namespace
