// One run of the program at a time: a second start while a silent upgrade runs changes
// nothing and says so (a box when interactive, exit code 1618 when silent), and the first run
// ends as if alone. The first run is held half-way by the test build's pause point
// (util/system/KillPoint.h): after its first replaced file, until the test lets it go on. The release
// program has no such seam, and these tests are skipped for it.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "chooser/ChooserDriver.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"
#include "transaction/RunLock.h"

using namespace testing_support;

namespace {

const DWORD kAlreadyRunning = 1618;
const DWORD kKilled = 0xDEAD;
// An upgrade's steps: the folder, the journal, then the first file replaced.
const int kFirstReplacedStep = 3;
const std::string kEntry = std::string(kUninstallKey) + "\\LockApp";

std::string AlreadyRunningText() {
    return IsJapaneseCodePage()
               ? Ansi("セットアッププログラムは既に実行中です（このアプリケーションまたは別のアプリケーションのもの）。"
                      "何も変更していません。実行中のセットアップが終わってから、もう一度起動してください。")
               : "The setup program is already running, for this or another application. Nothing was changed: "
                 "start it again once the other run has ended.";
}

std::string Settings(int version) {
    return "[Settings]\nAppTitle=LockApp\nVender=Lock Pub\nProduct=Lock Mail\nUninstMessage=Bye " +
           std::to_string(version) + "\n[Files]\nFile0=Mail.exe\nFile1=Lib.dll\nFile2=Help.txt>doc\\Help.txt\n" +
           "File3=Data.dat\n";
}

// What an install leaves: the folder's files with their bytes, and the uninstall entry's values.
struct State {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> entry;
    bool operator==(const State& other) const { return files == other.files && entry == other.entry; }
};

std::string Describe(const State& state) {
    std::string text = "files:";
    for (const auto& file : state.files)
        text += " " + file.first + "(" + std::to_string(file.second.size()) + ")";
    return text + (state.entry.empty() ? "; no entry" : "; entry");
}

void Collect(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    for (const std::string& name : ListFolder(folder + prefix)) {
        std::string path = folder + prefix + name;
        if (IsDirectory(path))
            Collect(folder, prefix + name + "\\", files);
        else
            files[prefix + name] = ReadFileBytes(path);
    }
}

// Keeps the first visible message box in *result; a callback of its own, not a lambda, because
// a Win32 callback must be __stdcall on i686.
BOOL CALLBACK KeepVisibleBox(HWND window, LPARAM result) {
    if (!IsWindowVisible(window) || !robot::IsMessageBox(window))
        return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// A visible message box of any process: a copy of the program that the second start runs
// (the installed copy, for the package's uninstall) may be the one that asks.
HWND WaitForAnyBox() {
    HWND found = NULL;
    robot::WaitFor([&] {
        EnumWindows(KeepVisibleBox, reinterpret_cast<LPARAM>(&found));
        return found != NULL;
    });
    return found;
}

class OneRunAtATimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanUp();
        for (int version : {1, 2}) {
            std::string v = std::to_string(version);
            apps.push_back(MakeFixtureApp(dir / ("v" + v), Settings(version),
                                          {{"Mail.exe", "mail " + v}, {"Lib.dll", "lib " + v},
                                           {"Help.txt", "help " + v}, {"Data.dat", "data " + v}}));
        }
        std::string events = "SetupTestPause" + std::to_string(GetCurrentProcessId());
        paused = CreateEventA(NULL, TRUE, FALSE, (events + "Paused").c_str());
        resume = CreateEventA(NULL, TRUE, FALSE, (events + "Resume").c_str());
        SetEnvironmentVariableA("SETUP_PAUSE_EVENTS", events.c_str());
    }
    void TearDown() override {
        SetEvent(resume);  // a held run goes on to its end, or is killed by its Process
        SetEnvironmentVariableA("SETUP_PAUSE_EVENTS", NULL);
        CloseHandle(paused);
        CloseHandle(resume);
        CleanUp();
    }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\OtherLock", ProgramUnderTestView());
        for (const char* app : {"LockApp", "OtherLock"})
            DeleteRegTree(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\SetupInstalls\\") + app, ProgramUnderTestView());
        RemoveTree(ProgramUnderTestProgramFiles() + "Lock Pub");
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

    // Runs version's package silently to its end; the exit code.
    DWORD Install(int version, int killAfter = 0) {
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", killAfter ? std::to_string(killAfter).c_str() : NULL);
        robot::Process process;
        EXPECT_TRUE(process.Start(apps[version - 1].setupExe, "s", apps[version - 1].folder));
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", NULL);
        DWORD code = 99;
        EXPECT_TRUE(process.WaitForExit(&code, 60000));
        return code;
    }

    // Starts version 2's silent upgrade and waits until it is held after its first replaced
    // file; false when the run went through without stopping (a program without the seam).
    bool StartHeldUpgrade(robot::Process& first) {
        ResetEvent(paused);
        ResetEvent(resume);
        SetEnvironmentVariableA("SETUP_PAUSE_AFTER_STEP", std::to_string(kFirstReplacedStep).c_str());
        EXPECT_TRUE(first.Start(apps[1].setupExe, "s", apps[1].folder));
        SetEnvironmentVariableA("SETUP_PAUSE_AFTER_STEP", NULL);
        EXPECT_TRUE(robot::WaitFor(
            [&] { return WaitForSingleObject(paused, 0) == WAIT_OBJECT_0 || !first.Running(); }, 60000));
        return WaitForSingleObject(paused, 0) == WAIT_OBJECT_0;
    }

    TempFolder dir{"onerun"};
    std::vector<FixtureApp> apps;
    std::string target = ProgramUnderTestProgramFiles() + "Lock Pub\\LockApp\\";
    HANDLE paused = NULL;
    HANDLE resume = NULL;
};

// How the second start comes: the package's program with arguments, or a stored uninstall
// command as Windows' list of programs runs it. Every one but the silent ones shows a box.
struct SecondStart {
    const char* what;
    const char* storedCommand;  // the entry's value that names the command, or none
    const char* arguments;
    bool silent;
};
const SecondStart kSecondStarts[] = {
    {"a second silent install", nullptr, "s", true},
    {"the interactive install", nullptr, "", false},
    {"the stored uninstall", "UninstallString", "", false},
    {"the package's uninstall", nullptr, "u", false},
    {"the stored silent uninstall", "QuietUninstallString", "", true},
};

// The logs of the product's runs in the temporary folder, as one text.
std::string ProductLogs(const std::string& product) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string text;
    for (const std::string& name : ListFolder(folder))
        if (name.rfind("Setup " + product + " ", 0) == 0)
            text += ReadFileBytes(folder + name);
    return text;
}

TEST_F(OneRunAtATimeTest, ASecondStartWhileAnUpgradeRunsChangesNothing) {
    ASSERT_EQ(0u, Install(1));
    const State version1 = Now();
    ASSERT_EQ(0u, Install(2));
    const State version2 = Now();
    ASSERT_FALSE(version1 == version2);

    for (const SecondStart& start : kSecondStarts) {
        SCOPED_TRACE(start.what);
        CleanUp();
        ASSERT_EQ(0u, Install(1));
        robot::Process first;
        if (!StartHeldUpgrade(first))
            GTEST_SKIP() << "the program under test has no pause point (a release build)";
        const State held = Now();
        ASSERT_FALSE(held == version1 || held == version2) << Describe(held);

        robot::Process second;
        if (start.storedCommand) {
            RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, start.storedCommand, ProgramUnderTestView());
            ASSERT_TRUE(command.exists);
            ASSERT_TRUE(second.StartCommandLine(command.bytes.c_str()));
        } else {
            ASSERT_TRUE(second.Start(apps[1].setupExe, start.arguments, apps[1].folder));
        }
        DWORD code = 99;
        if (start.silent) {
            bool sawWindow = true;
            EXPECT_TRUE(second.WatchUntilExit(&sawWindow, &code, 60000));
            EXPECT_FALSE(sawWindow) << second.FirstVisibleWindow();
        } else {
            HWND box = WaitForAnyBox();
            if (box) {
                robot::MessageBoxInfo info = robot::ReadMessageBox(box);
                EXPECT_EQ("SETUP", info.caption);
                EXPECT_EQ(AlreadyRunningText(), info.text);
                // Another box (the uninstall's question) is answered with Cancel where it has one.
                robot::Press(box, info.buttonIds.size() == 1 ? IDOK : IDCANCEL);
                EXPECT_TRUE(second.WaitForExit(&code, 60000));
            } else {
                std::vector<HWND> windows = second.Windows();
                ADD_FAILURE() << "no box; " << (windows.empty() ? "no window" : "shown: " + robot::WindowText(windows[0]));
                second.Kill();
            }
        }
        EXPECT_EQ(kAlreadyRunning, code);
        // The refusal's log is the product's, and names the run that holds the lock.
        EXPECT_NE(std::string::npos, ProductLogs("LockApp").find("refused: another setup run holds the machine's lock: "
                                                                  "process " + std::to_string(first.Pid()) + ", "));
        EXPECT_TRUE(first.Running());
        State after = Now();
        EXPECT_TRUE(after == held) << Describe(after);

        SetEvent(resume);
        DWORD firstCode = 99;
        EXPECT_TRUE(first.WaitForExit(&firstCode, 60000));
        EXPECT_EQ(0u, firstCode);
        after = Now();
        EXPECT_TRUE(after == version2) << Describe(after);
    }
}

// A run killed half-way leaves the lock abandoned: the test keeps the mutex in being meanwhile,
// as a start that comes at that moment would. The next start takes the lock over, settles the
// killed run and installs; at its end it gives the lock back.
TEST_F(OneRunAtATimeTest, AKilledRunsLockIsTakenOverAndItsRunSettled) {
    ASSERT_EQ(0u, Install(1));
    const State version1 = Now();
    ASSERT_EQ(0u, Install(2));
    const State version2 = Now();
    CleanUp();
    ASSERT_EQ(0u, Install(1));

    HANDLE lock = CreateMutexA(NULL, FALSE, kRunLockName);
    ASSERT_NE(nullptr, lock);
    DWORD killed = Install(2, kFirstReplacedStep);
    if (killed != kKilled) {
        CloseHandle(lock);
        GTEST_SKIP() << "the program under test has no kill points (a release build)";
    }
    State after = Now();
    EXPECT_FALSE(after == version1 || after == version2) << Describe(after);
    EXPECT_EQ(0u, Install(2));
    after = Now();
    EXPECT_TRUE(after == version2) << Describe(after);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(lock, 0));
    ReleaseMutex(lock);
    CloseHandle(lock);
}

std::string WaitText() {
    return IsJapaneseCodePage()
               ? Ansi("別のセットアッププログラム（このアプリケーションまたは別のアプリケーションのもの）がこのコンピューターを"
                      "変更しています。まだ何も変更していません。そのセットアップが終わってから [再試行] を選ぶか、"
                      "[キャンセル] を選んで何も変更せずに終了してください。")
               : "Another run of the setup program, for this or another application, is changing this computer. "
                 "Nothing was changed yet. Choose Retry once it has ended, or Cancel to change nothing.";
}

// The uninstall's question waits for a person without the lock: another product's silent
// install and uninstall meanwhile end with 0. Confirmed while another run holds the lock, the
// uninstall says so and offers to try again; once it is free, Retry uninstalls.
TEST_F(OneRunAtATimeTest, AQuestionLeftOpenKeepsNoOtherRunWaiting) {
    ASSERT_EQ(0u, Install(1));
    FixtureApp other = MakeFixtureApp(dir / "other", "[Settings]\nAppTitle=OtherLock\nVender=Lock Pub\nProduct=Other "
                                                     "Lock\nUninstMessage=Bye\n[Files]\nFile0=Other.exe\n",
                                      {{"Other.exe", "other"}});
    const std::string otherEntry = std::string(kUninstallKey) + "\\OtherLock";
    robot::Process uninstall;
    RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
    ASSERT_TRUE(uninstall.StartCommandLine(command.bytes.c_str()));
    HWND question = uninstall.WaitForMessageBox(30000);
    ASSERT_NE(nullptr, question);

    robot::Process otherInstall;
    ASSERT_TRUE(otherInstall.Start(other.setupExe, "s", other.folder));
    DWORD code = 99;
    EXPECT_TRUE(otherInstall.WaitForExit(&code, 60000));
    EXPECT_EQ(0u, code);
    RegValue quiet = ReadRegValue(HKEY_LOCAL_MACHINE, otherEntry, "QuietUninstallString", ProgramUnderTestView());
    robot::Process otherUninstall;
    ASSERT_TRUE(otherUninstall.StartCommandLine(quiet.bytes.c_str()));
    EXPECT_TRUE(otherUninstall.WaitForExit(&code, 60000));
    EXPECT_EQ(0u, code);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, otherEntry, ProgramUnderTestView()));

    // Another run holds the lock when the question is confirmed.
    // (An existing mutex is not owned by CreateMutex: it must be waited for.)
    HANDLE lock = CreateMutexA(NULL, FALSE, kRunLockName);
    ASSERT_NE(nullptr, lock);
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(lock, 0));
    robot::Press(question, IDOK);
    robot::WaitUntilGone(question, 5000);
    for (int round = 0; round < 2; ++round) {
        HWND wait = uninstall.WaitForMessageBox(30000);
        ASSERT_NE(nullptr, wait);
        EXPECT_EQ(WaitText(), robot::ReadMessageBox(wait).text);
        EXPECT_TRUE(PathExists(target + "Mail.exe"));
        if (round == 1) {
            ReleaseMutex(lock);
            CloseHandle(lock);
        }
        robot::Press(wait, IDRETRY);
        robot::WaitUntilGone(wait, 5000);
    }
    EXPECT_TRUE(robot::RunToEnd(uninstall, &code));
    EXPECT_EQ(0u, code);
    EXPECT_FALSE(PathExists(target + "Mail.exe"));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView()));
}

// The setup dialog waits for a person without the lock: another product's silent install
// meanwhile ends with 0. OK while another run holds the lock says so and offers to try again;
// once it is free, Retry installs.
TEST_F(OneRunAtATimeTest, ADialogLeftOpenKeepsNoOtherRunWaiting) {
    FixtureApp other = MakeFixtureApp(dir / "other", "[Settings]\nAppTitle=OtherLock\nVender=Lock Pub\nProduct=Other "
                                                     "Lock\nUninstMessage=Bye\n[Files]\nFile0=Other.exe\n",
                                      {{"Other.exe", "other"}});
    robot::Process dialogRun;
    ASSERT_TRUE(dialogRun.Start(apps[0].setupExe, "", apps[0].folder));
    HWND dialog = dialogRun.WaitForDialog(chooser::SetupCaption(), 30000);
    ASSERT_NE(nullptr, dialog);

    robot::Process otherInstall;
    ASSERT_TRUE(otherInstall.Start(other.setupExe, "s", other.folder));
    DWORD code = 99;
    EXPECT_TRUE(otherInstall.WaitForExit(&code, 60000));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\OtherLock", ProgramUnderTestView()));

    HANDLE lock = CreateMutexA(NULL, FALSE, kRunLockName);
    ASSERT_NE(nullptr, lock);
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(lock, 0));
    robot::Press(dialog, IDOK);
    HWND wait = dialogRun.WaitForMessageBox(30000);
    ASSERT_NE(nullptr, wait);
    EXPECT_EQ(WaitText(), robot::ReadMessageBox(wait).text);
    EXPECT_FALSE(PathExists(target + "Mail.exe"));
    ReleaseMutex(lock);
    CloseHandle(lock);
    robot::Press(wait, IDRETRY);
    EXPECT_TRUE(robot::RunToEnd(dialogRun, &code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ("mail 1", ReadFileBytes(target + "Mail.exe"));
}

}  // namespace
