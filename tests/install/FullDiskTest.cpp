// The real program installing onto a disk that fills up (Q:, a RAM disk of 640 KB that
// full-disk.sh mounts): no completion message, exit code 3, and nothing of the run left: a fresh
// install leaves nothing, an upgrade leaves the earlier version whole, still running and
// uninstalling. An upgrade that fits replaces everything and keeps nothing aside.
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

const std::string kEntry = std::string(kUninstallKey) + "\\FullApp";
const char kTarget[] = "Q:\\Full App\\";
const char kSettingsHead[] = "[Settings]\nAppTitle=FullApp\nVender=Full Pub\nProduct=Full Mail\nUninstMessage=Gone\n"
                             "[Files]\nFile0=Mail.exe\n";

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

    // The application: its main program (version 2 with a version resource), data files of the
    // sizes given (in KB), filled with a letter of the version, and its Start-menu items.
    FixtureApp MakeApp(const std::vector<int>& sizesKB, int version = 1) {
        std::string settings = kSettingsHead;
        std::string group = "[Group]\nItem0=Mail.exe>Full Mail\n";
        std::vector<std::pair<std::string, std::string>> files;
        for (size_t i = 0; i < sizesKB.size(); ++i) {
            std::string name = "Data" + std::to_string(i) + ".dat";
            settings += "File" + std::to_string(i + 1) + "=" + name + "\n";
            files.push_back({name, std::string(sizesKB[i] * 1024, static_cast<char>('a' + version))});
        }
        if (version > 1)
            group += "Item1=Data0.dat>Data " + std::to_string(version) + "\n";
        FixtureApp app = MakeFixtureApp(dir / ("Full Source " + std::to_string(version)), settings + group, files);
        CopyFileA((version > 1 ? FixtureVersionedExe() : FixtureMainExe()).c_str(), (app.folder + "Mail.exe").c_str(),
                  FALSE);
        return app;
    }

    // What an install leaves to look at: every file of the folder with its bytes, the entry's
    // values, the Start-menu group's links.
    std::vector<std::string> State() {
        std::vector<std::string> state;
        for (const std::string& name : ListFolder(kTarget))
            state.push_back(name + "=" + ReadFileBytes(std::string(kTarget) + name));
        for (const char* value : {"DisplayName", "DisplayVersion", "UninstallString", "EstimatedSize"}) {
            RegValue read = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, value, ProgramUnderTestView());
            state.push_back(std::string(value) + (read.exists ? "=" + read.bytes : " absent"));
        }
        std::string group = SpecialFolder(CSIDL_PROGRAMS) + "Full Mail\\";
        for (const std::string& name : ListFolder(group))
            state.push_back("link " + name + "=" + ReadFileBytes(group + name));
        return state;
    }

    // The stored command, run as Windows' list of installed programs runs it: afterwards only
    // the moved-aside setup program is left.
    void UninstallAsWindowsDoes(const char* what) {
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        ASSERT_TRUE(command.exists) << what;
        robot::Process uninstall;
        ASSERT_TRUE(uninstall.StartCommandLine(command.bytes.c_str()));
        DWORD code = 99;
        ASSERT_TRUE(robot::RunToEnd(uninstall, &code));
        EXPECT_EQ(0u, code) << what;
        EXPECT_EQ((std::vector<std::string>{MovedAsideProgram(kTarget)}), ListFolder(kTarget)) << what;
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView())) << what;
        EXPECT_FALSE(IsDirectory(SpecialFolder(CSIDL_PROGRAMS) + "Full Mail")) << what;
    }

    // Installs app into Q:, silently (the folder proposed from an earlier entry, as an
    // administrator's update finds it) or through the dialog. Returns the exit code; *boxes
    // gets the texts of the message boxes, each confirmed with OK.
    DWORD Install(const FixtureApp& app, bool silent, std::vector<std::string>* boxes) {
        robot::Process process;
        DWORD code = 99;
        boxes->clear();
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
        EXPECT_TRUE(robot::RunToEnd(process, &code, nullptr, 90000, boxes));
        return code;
    }

    // Interactively the last box says that nothing was changed and what failed.
    void ExpectToldNothingChanged(const std::vector<std::string>& boxes, const char* what) {
        ASSERT_FALSE(boxes.empty()) << what;
        if (!IsJapaneseCodePage()) {
            EXPECT_EQ(0u, boxes.back().find("Installation failed. Nothing was changed")) << boxes.back();
        }
        bool full = boxes.back().find("(errcode:112)") != std::string::npos ||
                    boxes.back().find("(errcode:39)") != std::string::npos;
        EXPECT_TRUE(full) << boxes.back();
    }

    PendingRenames pending;
    TempFolder dir{"full"};
};

// A fresh install that does not fit: full before the setup program, or on one large file.
TEST_F(FullDiskTest, FreshInstallThatDoesNotFitLeavesNothing) {
    struct Case {
        const char* what;
        std::vector<int> sizesKB;
    } cases[] = {
        {"full before the setup program", {64, 64, 64, 64, 64, 64, 64, 64, 64, 64}},
        {"one file larger than the disk", {8, 1500, 8}},
    };
    for (const auto& c : cases)
        for (bool silent : {true, false}) {
            CleanUp();
            FixtureApp app = MakeApp(c.sizesKB);
            std::vector<std::string> boxes;
            EXPECT_EQ(3u, Install(app, silent, &boxes)) << c.what << silent;
            if (!silent)
                ExpectToldNothingChanged(boxes, c.what);
            EXPECT_TRUE(ListFolder("Q:\\").empty()) << c.what << silent;
            // No entry written (silently, the one that proposed the folder stays as it was).
            EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", ProgramUnderTestView()).exists);
            EXPECT_FALSE(IsDirectory(SpecialFolder(CSIDL_PROGRAMS) + "Full Mail")) << c.what << silent;
        }
}

// Version 1 installed, then version 2 over it: too large for the disk, it leaves version 1 as it
// was, which still uninstalls; when it fits, everything is version 2 and nothing is kept aside.
TEST_F(FullDiskTest, UpgradeIsAllOrNothing) {
    struct Case {
        const char* what;
        std::vector<int> sizesKB;  // version 2's data files
        bool fits;
    } cases[] = {
        {"too large", {40, 160, 160}, false},
        {"fits", {4, 4, 4}, true},  // beside version 1, which stays until the run has succeeded
    };
    for (const auto& c : cases)
        for (bool silent : {true, false}) {
            CleanUp();
            std::vector<std::string> boxes;
            ASSERT_EQ(0u, Install(MakeApp({8, 8, 8}), true, &boxes)) << c.what;
            std::vector<std::string> before = State();
            FixtureApp v2 = MakeApp(c.sizesKB, 2);
            DWORD code = Install(v2, silent, &boxes);
            std::string what = std::string(c.what) + (silent ? " silent" : " interactive");
            if (!c.fits) {
                EXPECT_EQ(3u, code) << what;
                if (!silent)
                    ExpectToldNothingChanged(boxes, what.c_str());
                EXPECT_EQ(before, State()) << what;
            } else {
                EXPECT_EQ(0u, code) << what;
                for (const char* name : {"Mail.exe", "Data0.dat", "Data1.dat", "Data2.dat", "SETUP.EXE"})
                    EXPECT_EQ(ReadFileBytes(v2.folder + name), ReadFileBytes(std::string(kTarget) + name))
                        << what << name;
                EXPECT_EQ((std::vector<std::string>{"Data0.dat", "Data1.dat", "Data2.dat", "Mail.exe", "SETUP.EXE",
                                                    "SETUP.INF", "SETUP.REC"}),
                          ListFolder(kTarget))
                    << what;
                EXPECT_EQ(SzBytes("2.5.0.7"),
                          ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "DisplayVersion", ProgramUnderTestView()).bytes);
                EXPECT_TRUE(PathExists(SpecialFolder(CSIDL_PROGRAMS) + "Full Mail\\Data 2.lnk")) << what;
            }
            UninstallAsWindowsDoes(what.c_str());
        }
}

}  // namespace
