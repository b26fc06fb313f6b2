// Cancel during the copy: only Cancel is live while the files go in, and a click on it asks
// whether to stop. No: the install goes on to its end. Yes: the run is taken back through its
// journal, the folder and the uninstall entry are as before the run (an upgrade leaves the
// earlier version whole), and the run ends 1. The run is held after its first placed file by
// the test build's pause point (util/system/KillPoint.h) while the robot looks at the dialog
// and clicks; the release program has no such seam.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "chooser/ChooserDriver.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

// The folder, the journal, then the first file placed.
const int kFirstPlacedStep = 3;
const std::string kEntry = std::string(kUninstallKey) + "\\CancelApp";
const char* const kFileNames[] = {"Mail.exe", "Lib.dll", "Help.txt", "Data1.dat", "Data2.dat", "Data3.dat"};

std::string Settings(int version) {
    std::string text = "[Settings]\nAppTitle=CancelApp\nVender=Cancel Pub\nProduct=Cancel Mail\nUninstMessage=Bye " +
                       std::to_string(version) + "\n[Files]\n";
    int index = 0;
    for (const char* name : kFileNames)
        text += "File" + std::to_string(index++) + "=" + name + "\n";
    return text;
}

std::string StopQuestion() {
    return IsJapaneseCodePage() ? Ansi("セットアップを中止しますか？\n\nここまでの変更はすべて元に戻し、コンピューターは"
                                       "セットアップ前の状態に戻ります。")
                                : "Stop the installation?\n\nWhat it has done so far is taken back: the computer "
                                  "stays as it was before.";
}

// The folder's files with their bytes, and the uninstall entry's values.
struct State {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> entry;
    bool operator==(const State& other) const { return files == other.files && entry == other.entry; }
};

void Collect(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    for (const std::string& name : ListFolder(folder + prefix)) {
        std::string path = folder + prefix + name;
        if (IsDirectory(path))
            Collect(folder, prefix + name + "\\", files);
        else
            files[prefix + name] = ReadFileBytes(path);
    }
}

std::string Describe(const State& state) {
    std::string text = "files:";
    for (const auto& file : state.files)
        text += " " + file.first + "=" + file.second.substr(0, 12);
    return text + (state.entry.empty() ? "; no entry" : "; entry");
}

class CancelCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanUp();
        for (int version : {1, 2}) {
            std::vector<std::pair<std::string, std::string>> files;
            for (const char* name : kFileNames)
                files.push_back({name, std::string(name) + " " + std::to_string(version)});
            apps.push_back(MakeFixtureApp(dir / ("v" + std::to_string(version)), Settings(version), files));
        }
        std::string events = "SetupTestPause" + std::to_string(GetCurrentProcessId());
        paused = CreateEventA(NULL, TRUE, FALSE, (events + "Paused").c_str());
        resume = CreateEventA(NULL, TRUE, FALSE, (events + "Resume").c_str());
        SetEnvironmentVariableA("SETUP_PAUSE_EVENTS", events.c_str());
    }
    void TearDown() override {
        SetEvent(resume);
        SetEnvironmentVariableA("SETUP_PAUSE_EVENTS", NULL);
        CloseHandle(paused);
        CloseHandle(resume);
        CleanUp();
    }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\SetupInstalls\\CancelApp", ProgramUnderTestView());
        RemoveTree(vender);
    }
    State Now() {
        State state;
        Collect(target, "", state.files);
        for (const char* name : {"DisplayName", "UninstallString", "Publisher", "InstallLocation"}) {
            RegValue value = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, name, ProgramUnderTestView());
            if (value.exists)
                state.entry[name] = value.bytes;
        }
        return state;
    }

    TempFolder dir{"cancel-copy"};
    std::vector<FixtureApp> apps;
    std::string vender = ProgramUnderTestProgramFiles() + "Cancel Pub\\";
    std::string target = vender + "CancelApp\\";
    HANDLE paused = NULL;
    HANDLE resume = NULL;
};

TEST_F(CancelCopyTest, CancelAsksThenGoesOnOrTakesTheRunBack) {
    const int kChoices[] = {IDOK, 1002, 1003, 1004, 1005, 1006, 1007};  // OK, Browse, the bar, the boxes
    struct Case {
        const char* what;
        bool upgrade;
        bool stop;
    } cases[] = {
        {"a new install, No: it goes on", false, false},
        {"a new install, Yes: nothing stays", false, true},
        {"an upgrade, No: version 2 is installed", true, false},
        {"an upgrade, Yes: version 1 stays whole", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.upgrade) {
            robot::Process first;
            ASSERT_TRUE(first.Start(apps[0].setupExe, "s", apps[0].folder));
            DWORD code = 99;
            ASSERT_TRUE(first.WaitForExit(&code, 60000));
            ASSERT_EQ(0u, code);
        }
        State before = Now();

        robot::Process process;
        SetEnvironmentVariableA("SETUP_PAUSE_AFTER_STEP", std::to_string(kFirstPlacedStep).c_str());
        ASSERT_TRUE(process.Start(apps[1].setupExe, "", apps[1].folder));
        SetEnvironmentVariableA("SETUP_PAUSE_AFTER_STEP", NULL);
        HWND dialog = process.WaitForDialog(chooser::SetupCaption());
        ASSERT_NE(nullptr, dialog);
        robot::Press(dialog, IDOK);
        // The release program has no pause point: its run goes through to the completion box.
        auto boxShown = [&] {
            for (HWND window : process.Windows())
                if (robot::IsMessageBox(window))
                    return true;
            return false;
        };
        ASSERT_TRUE(robot::WaitFor(
            [&] { return WaitForSingleObject(paused, 0) == WAIT_OBJECT_0 || !process.Running() || boxShown(); }, 60000));
        if (WaitForSingleObject(paused, 0) != WAIT_OBJECT_0) {
            process.Kill();
            GTEST_SKIP() << "the program under test has no pause point (a release build)";
        }

        // Held in the copy: everything but Cancel is greyed.
        for (int id : kChoices)
            EXPECT_FALSE(IsWindowEnabled(robot::Control(dialog, id))) << "control " << id;
        EXPECT_TRUE(IsWindowEnabled(robot::Control(dialog, IDCANCEL)));
        robot::Press(dialog, IDCANCEL);
        SetEvent(resume);

        HWND box = process.WaitForMessageBox(30000);
        ASSERT_NE(nullptr, box);
        robot::MessageBoxInfo info = robot::ReadMessageBox(box);
        EXPECT_EQ(StopQuestion(), info.text);
        EXPECT_EQ((std::vector<int>{IDYES, IDNO}), info.buttonIds) << info.text;
        robot::Press(box, c.stop ? IDYES : IDNO);
        ASSERT_TRUE(robot::WaitUntilGone(box));
        DWORD code = 99;
        std::vector<std::string> texts;
        EXPECT_TRUE(robot::RunToEnd(process, &code, nullptr, 60000, &texts));
        State after = Now();
        if (c.stop) {
            EXPECT_EQ(1u, code);
            EXPECT_TRUE(texts.empty()) << "a box after the stop: " << texts.front();
            EXPECT_TRUE(before == after) << "before: " << Describe(before) << "\nafter: " << Describe(after);
            EXPECT_EQ(c.upgrade, PathExists(vender)) << "a new install's folders go with it";
        } else {
            EXPECT_EQ(0u, code);
            for (const char* name : kFileNames)
                EXPECT_EQ(std::string(name) + " 2", after.files[name]) << name;
            EXPECT_NE(std::string::npos, after.files["SETUP.INF"].find("Bye 2"));
            EXPECT_FALSE(after.entry.empty());
        }
    }
}

}  // namespace
