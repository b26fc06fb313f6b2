// The real program ended at each step of an install (as a deployment tool's time-out or a power
// cut would end it), then started again: the next start leaves exactly one whole version. Ended
// at each step of an uninstall, the entry's command finishes it.
// The test build's program ends itself after the step that SETUP_KILL_AFTER_STEP numbers
// (util/system/KillPoint.h); the release program has no such seam, and the table is skipped for it.
// Every step is swept with SETUP_KILL_SWEEP=all in the environment (the test labelled "sweep");
// by default a few steps of each start run (spread over the copy, the uninstaller's files, the
// record and entry, and the end), so that the table stays short. A step runs in two columns: the
// next start comes at once, or after a restart of the machine (which carries out the renames and
// deletions left for it). The program tells the number of steps of a run (SETUP_KILL_STEPS_FILE).
#include <gtest/gtest.h>
#include <shlobj.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const DWORD kKilled = 0xDEAD;
const std::string kEntry = std::string(kUninstallKey) + "\\KillApp";
const char kConfirm[] = "This will uninstall the program.\nIs it OK to continue?";

std::string Settings(int version) {
    return "[Settings]\nAppTitle=KillApp\nVender=Kill Pub\nProduct=Kill Mail\nUninstMessage=Bye " +
           std::to_string(version) + "\n[Files]\nFile0=Mail.exe\nFile1=Lib.dll\nFile2=Help.txt>doc\\Help.txt\n" +
           "[Group]\nItem0=Mail.exe>Kill Mail\n";
}

// Every file below folder, by its path relative to folder, with its bytes.
void Collect(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    for (const std::string& name : ListFolder(folder + prefix)) {
        std::string path = folder + prefix + name;
        if (IsDirectory(path))
            Collect(folder, prefix + name + "\\", files);
        else if (name.compare(0, 3, "~DS") != 0)  // the uninstaller's own copies, gone at the restart
            files[prefix + name] = ReadFileBytes(path);
    }
}

// What an install leaves: the folder's files, the entry's values and the Start-menu group.
struct State {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> entry;
    bool group = false;
    bool operator==(const State& other) const {
        return files == other.files && entry == other.entry && group == other.group;
    }
};

std::string Describe(const State& state) {
    std::string text = "files:";
    for (const auto& file : state.files)
        text += " " + file.first + "(" + std::to_string(file.second.size()) + ")";
    auto version = state.entry.find("DisplayVersion");
    text += state.entry.empty() ? "; no entry" : version == state.entry.end() ? "; entry" : "; entry " + version->second;
    text += state.group ? "; group" : "; no group";
    return text;
}

// A package of many files for the kills from outside: version 2 changes every file and adds one.
std::vector<FixtureApp> MakeLargePackages(const TempFolder& dir, int files) {
    std::vector<FixtureApp> packages;
    for (int version : {1, 2}) {
        std::string settings =
            "[Settings]\nAppTitle=KillApp\nVender=Kill Pub\nProduct=Kill Mail\nUninstMessage=Bye\n[Files]\n";
        std::vector<std::pair<std::string, std::string>> contents;
        for (int i = 0; i < files; ++i) {
            std::string name = "F" + std::to_string(1000 + i) + ".dat";
            settings += "File" + std::to_string(i) + "=" + name + "\n";
            contents.push_back({name, std::string(8 * 1024, static_cast<char>('a' + version)) + name});
        }
        if (version == 2) {
            settings += "File" + std::to_string(files) + "=Extra.dat\n";
            contents.push_back({"Extra.dat", "extra"});
        }
        settings += "[Group]\nItem0=F1000.dat>Kill Mail\n";
        packages.push_back(MakeFixtureApp(dir / ("large" + std::to_string(version)), settings, contents));
    }
    return packages;
}

class KillPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanUp();
        for (int version : {1, 2}) {
            FixtureApp app = MakeFixtureApp(dir / ("v" + std::to_string(version)), Settings(version),
                                            {{"Lib.dll", "lib " + std::to_string(version)},
                                             {"Help.txt", "help " + std::to_string(version)}});
            CopyFileA((version == 1 ? FixtureMainExe() : FixtureVersionedExe()).c_str(), (app.folder + "Mail.exe").c_str(),
                      FALSE);
            apps.push_back(app);
        }
    }
    void TearDown() override {
        Release();
        CleanUp();
    }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kClientsKey) + "Mail\\Kill Mail", ProgramUnderTestView());
        RemoveTree(ProgramUnderTestProgramFiles() + "Kill Pub");
        RemoveTree(SpecialFolder(CSIDL_PROGRAMS) + "Kill Mail");
        DeleteFileA((SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "Kill Mail.lnk").c_str());
    }

    State Now() {
        State state;
        Collect(target, "", state.files);
        for (const char* name : {"DisplayName", "DisplayVersion", "UninstallString", "DisplayIcon", "Publisher",
                                 "EstimatedSize", "InstallLocation"}) {
            RegValue value = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, name, ProgramUnderTestView());
            if (value.exists)
                state.entry[name] = std::to_string(value.type) + ":" + value.bytes;
        }
        state.group = PathExists(SpecialFolder(CSIDL_PROGRAMS) + "Kill Mail\\Kill Mail.lnk");
        return state;
    }

    // Runs version's setup program silently; the exit code. With steps, *steps gets the number
    // of steps the run passed (0 for a program without kill points).
    DWORD Install(int version, int killAfter = 0, int* steps = nullptr) {
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", killAfter ? std::to_string(killAfter).c_str() : NULL);
        std::string stepsFile = dir / "steps.txt";
        DeleteFileA(stepsFile.c_str());
        SetEnvironmentVariableA("SETUP_KILL_STEPS_FILE", steps ? stepsFile.c_str() : NULL);
        robot::Process process;
        EXPECT_TRUE(process.Start(apps[version - 1].setupExe, "s", apps[version - 1].folder));
        DWORD code = 99;
        EXPECT_TRUE(process.WaitForExit(&code, 60000));
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", NULL);
        SetEnvironmentVariableA("SETUP_KILL_STEPS_FILE", NULL);
        if (steps)
            *steps = atoi(ReadFileBytes(stepsFile).c_str());
        return code;
    }

    // Wherever a run was ended, the entry's command starts a whole program: the file it names
    // is the setup program, the settings file beside it one of the two versions', and the record
    // is there whenever a version was installed.
    void ExpectWholeUninstaller(const std::string& what) {
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        if (!command.exists)
            return;
        size_t open = command.bytes.find('"'), close = command.bytes.find('"', open + 1);
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << what << ": " << command.bytes;
        std::string program = command.bytes.substr(open + 1, close - open - 1);
        EXPECT_EQ(ReadFileBytes(apps[0].setupExe), ReadFileBytes(program)) << what << ": " << program;
        std::string settings = ReadFileBytes(program.substr(0, program.size() - 3) + "INF");
        EXPECT_TRUE(settings == ReadFileBytes(apps[0].settings) || settings == ReadFileBytes(apps[1].settings))
            << what << ": the settings beside " << program;
        EXPECT_TRUE(PathExists(program.substr(0, program.size() - 3) + "REC")) << what;
    }

    // Runs app's setup program silently to its end (its exit code), or ends it from outside
    // after killAfterMs.
    DWORD RunSilently(const FixtureApp& app, DWORD killAfterMs = 0) {
        robot::Process process;
        EXPECT_TRUE(process.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        if (killAfterMs) {
            Sleep(killAfterMs);
            process.Kill();
            process.WaitForExit(&code, 10000);
            return code;
        }
        EXPECT_TRUE(process.WaitForExit(&code, 120000));
        return code;
    }

    // Holds Mail.exe open as a running program would.
    void Hold() {
        busy = CreateFileA((target + "Mail.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, busy);
    }
    void Release() {
        if (busy != INVALID_HANDLE_VALUE)
            CloseHandle(busy);
        busy = INVALID_HANDLE_VALUE;
    }

    // The stored uninstall command as Windows runs it. At its confirmation the interrupted run is
    // settled already: state gets what is there then. Then it is confirmed and runs to its end.
    void UninstallAsWindowsDoes(State& settled) {
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        ASSERT_TRUE(command.exists);
        robot::Process process;
        ASSERT_TRUE(process.StartCommandLine(command.bytes.c_str()));
        HWND box = process.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(kConfirm, robot::ReadMessageBox(box).text);
        settled = Now();
        DWORD code = 99;
        ASSERT_TRUE(robot::RunToEnd(process, &code));
        EXPECT_EQ(0u, code);
    }

    TempFolder dir{"kill"};
    std::vector<FixtureApp> apps;
    std::string target = ProgramUnderTestProgramFiles() + "Kill Pub\\KillApp\\";
    HANDLE busy = INVALID_HANDLE_VALUE;
};

enum Start { kFresh, kUpgrade, kUpgradeInUse };
const char* const kStartNames[] = {"fresh install", "upgrade", "upgrade with a file in use"};

TEST_F(KillPointTest, EveryStepLeavesOneWholeVersion) {
    PendingRenames pending;
    // The two versions as a clean run leaves them.
    ASSERT_EQ(0u, Install(1));
    const State version1 = Now();
    CleanUp();
    ASSERT_EQ(0u, Install(2));
    const State version2 = Now();
    CleanUp();
    ASSERT_FALSE(version1 == version2);
    // Version 2 complete while version 1's program still runs: its new copy waits for the restart.
    State version2Waiting = version2;
    version2Waiting.files["Mail.exe"] = version1.files.at("Mail.exe");
    version2Waiting.files["Mail.exe.~new"] = version2.files.at("Mail.exe");
    const bool sweep = Env("SETUP_KILL_SWEEP") == "all";

    for (Start start : {kFresh, kUpgrade, kUpgradeInUse}) {
        // Ends version 2's run after step, restarts the machine where asked, starts the program
        // again and checks what it leaves; false when the run outlived the step.
        auto killAndStartAgain = [&](int step, bool restart) {
            const std::string what = std::string(kStartNames[start]) + ", ended after step " + std::to_string(step) +
                                     (restart ? ", then a restart" : "");
            if (start != kFresh) {
                EXPECT_EQ(0u, Install(1)) << what;
            }
            if (start == kUpgradeInUse)
                Hold();
            if (Install(2, step) != kKilled) {
                Release();
                CleanUp();
                return false;
            }
            ExpectWholeUninstaller(what);
            // A restart ends every program: the file is no longer in use after it.
            if (restart) {
                Release();
                RestartWindows();
            }
            const bool inUse = start == kUpgradeInUse && !restart;
            // The next start: the stored uninstall, where there is one, every other step; else
            // the same install again.
            if (step % 2 == 0 && ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView()).exists) {
                State settled;
                UninstallAsWindowsDoes(settled);
                // Settled into what was there before, or into the whole of version 2 (shortcuts
                // included) where the run was committed. After a restart, a committed run's copy
                // that was in use waits until the next one, or is in place already.
                const State before = start == kFresh ? State() : version1;
                EXPECT_TRUE(settled == before || settled == (inUse ? version2Waiting : version2) ||
                            (start == kUpgradeInUse && settled == version2Waiting))
                    << what << ": " << Describe(settled);
                Release();
                if (start == kUpgradeInUse)
                    RestartWindows();  // the file that was in use goes then
                State after = Now();
                EXPECT_TRUE(after.files.empty()) << what << ": " << Describe(after);
                EXPECT_TRUE(after.entry.empty()) << what;
                EXPECT_FALSE(after.group) << what;
            } else {
                EXPECT_EQ(inUse ? 3010u : 0u, Install(2)) << what;
                Release();
                if (start == kUpgradeInUse)
                    RestartWindows();
                State after = Now();
                EXPECT_TRUE(after == version2) << what << ": " << Describe(after);
            }
            CleanUp();
            return true;
        };
        // How many steps a run of version 2 takes from this start.
        int count = 0;
        if (start != kFresh) {
            ASSERT_EQ(0u, Install(1));
        }
        if (start == kUpgradeInUse)
            Hold();
        DWORD counted = Install(2, 0, &count);
        Release();
        CleanUp();
        ASSERT_EQ(start == kUpgradeInUse ? 3010u : 0u, counted);
        if (count == 0)
            GTEST_SKIP() << "the program under test has no kill points (a release build)";
        std::printf("%s: %d steps\n", kStartNames[start], count);
        EXPECT_GT(count, 10) << kStartNames[start];
        std::vector<int> steps;
        if (sweep) {
            for (int step = 1; step <= count; ++step)
                steps.push_back(step);
        } else {
            // Each start at other steps: early in the copy, the uninstaller's files (about the
            // middle), the file in use left for the restart, the commit and the last steps.
            const int sample[][4] = {{2, count / 2, count - 4, count - 2},
                                     {3, count / 2, count / 2 + 2, count - 2},
                                     {count / 3 + 1, count / 2, count * 2 / 3, count - 2}};
            steps.assign(sample[start], sample[start] + 4);
        }
        // The full sweep runs every step in both columns; the default pass restarts the machine
        // after the later two steps only (once the copy is done, a restart has something to do).
        for (size_t i = 0; i < steps.size(); ++i) {
            for (bool restart : {false, true}) {
                if (sweep || restart == (i >= 2)) {
                    EXPECT_TRUE(killAndStartAgain(steps[i], restart))
                        << kStartNames[start] << ": step " << steps[i] << " not reached";
                }
            }
        }
    }
}

// A confirmed uninstall ended after each of its steps, then the stored uninstall command started
// again when the entry is still there: afterwards nothing of the program is left (its files, the
// entry, the Start-menu group), and the command that finished it ended as an uninstall does (0);
// so too where the machine restarts in between. Default pass: ended after the first file, after
// the settings file, and after the record.
TEST_F(KillPointTest, EveryStepOfAnUninstallCanBeFinished) {
    PendingRenames pending;
    const std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "Kill Mail.lnk";
    // Confirms the stored command's question and ends it after killAfter (0: runs it to its end,
    // answering every box); its exit code. With steps, *steps gets the number of steps passed.
    auto uninstall = [&](int killAfter, int* steps) {
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", killAfter ? std::to_string(killAfter).c_str() : NULL);
        std::string stepsFile = dir / "steps.txt";
        DeleteFileA(stepsFile.c_str());
        SetEnvironmentVariableA("SETUP_KILL_STEPS_FILE", steps ? stepsFile.c_str() : NULL);
        DWORD code = 99;
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        robot::Process process;
        if (command.exists && process.StartCommandLine(command.bytes.c_str())) {
            HWND box = process.WaitForMessageBox();
            if (box && robot::ReadMessageBox(box).text == kConfirm)
                robot::Press(box, IDOK);
            robot::RunToEnd(process, &code);
        }
        SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", NULL);
        SetEnvironmentVariableA("SETUP_KILL_STEPS_FILE", NULL);
        if (steps)
            *steps = atoi(ReadFileBytes(stepsFile).c_str());
        return code;
    };
    // programAlone: the setup program may be left alone in its folder (a cut after its reserved
    // name's deletion was scheduled, before it moved onto that name).
    auto nothingLeft = [&](const std::string& what, bool programAlone = false) {
        State after = Now();
        if (programAlone && after.files.size() == 1 && after.files.count("SETUP.EXE"))
            after.files.clear();
        EXPECT_TRUE(after.files.empty()) << what << ": " << Describe(after);
        EXPECT_TRUE(after.entry.empty()) << what;
        EXPECT_FALSE(after.group) << what;
        EXPECT_FALSE(PathExists(desktop)) << what;
    };
    ASSERT_EQ(0u, Install(1));
    int count = 0;
    ASSERT_EQ(0u, uninstall(0, &count));
    nothingLeft("uninstall run to its end");
    CleanUp();
    if (count == 0)
        GTEST_SKIP() << "the program under test has no kill points (a release build)";
    std::printf("uninstall: %d steps\n", count);
    std::vector<int> steps;
    if (Env("SETUP_KILL_SWEEP") == "all") {
        for (int step = 1; step <= count; ++step)
            steps.push_back(step);
    } else {
        steps = {3, count - 2, count - 1};
    }
    // The step before the last: the program's reserved name is scheduled to go, the program not
    // yet moved onto it.
    const int beforeMove = count - 1;
    for (int step : steps) {
        for (bool restart : {false, true}) {
            const std::string what =
                "uninstall ended after step " + std::to_string(step) + (restart ? ", then a restart" : "");
            ASSERT_EQ(0u, Install(1)) << what;
            EXPECT_EQ(kKilled, uninstall(step, nullptr)) << what;
            // Every name the program reserved for itself goes at the restart, whatever the cut.
            for (const std::string& name : ListFolder(target)) {
                if (name.compare(0, 3, "~DS") == 0) {
                    EXPECT_GE(pending.AddedDeletions(target + name), 1) << what << ": " << name;
                }
            }
            if (restart)
                RestartWindows();
            // Where the entry is left, its command finishes the uninstall as any uninstall ends.
            if (ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView()).exists) {
                EXPECT_EQ(0u, uninstall(0, nullptr)) << what;
            }
            nothingLeft(what, step == beforeMove);
            CleanUp();
        }
    }
}

// Without the seam, as it happens: the real process ended from outside in the middle of a large
// upgrade, the machine restarted, then the same install again, which fails at its last file:
// version 1 is whole. Once the cause is gone, the install again: version 2 is whole, and nothing
// of the interrupted runs is left.
// A package whose program has another name than the installed one (a download named after its
// version) is ended half-way through an upgrade: the installed program, started by the entry's
// command, settles that run before its question, whatever the two programs are called.
TEST_F(KillPointTest, ARunOfAProgramOfAnotherNameIsSettledByTheInstalledOne) {
    int steps = 0;
    ASSERT_EQ(0u, Install(1, 0, &steps));
    if (steps == 0)
        GTEST_SKIP() << "the program under test has no kill points (a release build)";
    const State version1 = Now();
    const std::string renamed = apps[1].folder + "KillApp-2.0-setup.exe";
    ASSERT_TRUE(CopyFileA(apps[1].setupExe.c_str(), renamed.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(apps[1].settings.c_str(), (apps[1].folder + "KillApp-2.0-setup.INF").c_str(), FALSE));
    SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", "5");
    robot::Process process;
    ASSERT_TRUE(process.Start(renamed, "s", apps[1].folder));
    DWORD code = 99;
    EXPECT_TRUE(process.WaitForExit(&code, 60000));
    SetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", NULL);
    ASSERT_EQ(kKilled, code);
    ASSERT_FALSE(Now() == version1);
    State settled;
    UninstallAsWindowsDoes(settled);
    EXPECT_TRUE(settled == version1) << Describe(settled);
    EXPECT_TRUE(Now().files.empty()) << Describe(Now());
}

TEST_F(KillPointTest, EndedFromOutsideDuringALargeUpgradeThenRestarted) {
    PendingRenames pending;
    std::vector<FixtureApp> big = MakeLargePackages(dir, 200);
    ASSERT_EQ(0u, RunSilently(big[0]));
    const State version1 = Now();
    DWORD start = GetTickCount();
    ASSERT_EQ(0u, RunSilently(big[1]));
    const DWORD upgradeMs = GetTickCount() - start;
    const State version2 = Now();
    // Ended half-way: the folder is neither version. (Should the kill miss the run's middle, it
    // is tried at another moment.)
    bool interrupted = false;
    for (int attempt = 0; attempt < 4 && !interrupted; ++attempt) {
        CleanUp();
        ASSERT_EQ(0u, RunSilently(big[0]));
        RunSilently(big[1], upgradeMs * (2 + attempt) / 6);
        State now = Now();
        interrupted = !(now == version1) && !(now == version2);
    }
    ASSERT_TRUE(interrupted) << "the kill never came in the middle of the run (" << upgradeMs << " ms)";
    RestartWindows();
    MakeDirs(target + "Extra.dat");  // a folder where version 2 puts its last file
    EXPECT_EQ(3u, RunSilently(big[1]));
    RemoveTree(target + "Extra.dat");
    EXPECT_TRUE(Now() == version1) << Describe(Now());
    EXPECT_EQ(0u, RunSilently(big[1]));
    EXPECT_TRUE(Now() == version2) << Describe(Now());
}

// Without the seam: an upgrade of a large package, with one of its files held open by a running
// program, ended from outside at moments spread over the run; each time the machine restarts
// (the file is free then), and the entry's command is started and its question turned down: the
// folder then holds one whole version, never the restart's replacement beside the earlier
// version's other files. The same upgrade again then places version 2 whole.
TEST_F(KillPointTest, AnUpgradeWithAFileInUseEndedFromOutsideThenRestarted) {
    PendingRenames pending;
    std::vector<FixtureApp> large = MakeLargePackages(dir, 300);
    const std::string held = target + "F1000.dat";
    auto holdFile = [&] {
        busy = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, busy);
    };
    ASSERT_EQ(0u, RunSilently(large[0]));
    const State version1 = Now();
    holdFile();
    DWORD started = GetTickCount();
    ASSERT_EQ(3010u, RunSilently(large[1]));
    const DWORD upgradeMs = GetTickCount() - started;
    Release();
    State version2Waiting = Now();
    RestartWindows();
    const State version2 = Now();
    ASSERT_FALSE(version1 == version2);
    int interrupted = 0;
    for (int quarter = 1; quarter <= 3; ++quarter) {
        const std::string what = "ended at " + std::to_string(quarter) + "/4 of " + std::to_string(upgradeMs) + " ms";
        CleanUp();
        ASSERT_EQ(0u, RunSilently(large[0])) << what;
        holdFile();
        RunSilently(large[1], upgradeMs * quarter / 4);
        Release();
        State cut = Now();
        interrupted += !(cut == version1) && !(cut == version2Waiting);
        RestartWindows();
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        ASSERT_TRUE(command.exists) << what;
        robot::Process process;
        ASSERT_TRUE(process.StartCommandLine(command.bytes.c_str())) << what;
        HWND box = process.WaitForMessageBox(60000);
        ASSERT_NE(nullptr, box) << what;
        State settled = Now();
        robot::Press(box, IDCANCEL);
        DWORD code = 99;
        EXPECT_TRUE(process.WaitForExit(&code, 30000)) << what;
        EXPECT_TRUE(settled == version1 || settled == version2 || settled == version2Waiting)
            << what << ": " << Describe(settled);
        EXPECT_EQ(0u, RunSilently(large[1])) << what;
        EXPECT_TRUE(Now() == version2) << what << ": " << Describe(Now());
    }
    EXPECT_GT(interrupted, 0) << "no kill came in the middle of the run (" << upgradeMs << " ms)";
}

// Without the seam: a confirmed uninstall of a large install ended from outside at moments
// spread over it, the machine restarted, then the entry's command where the entry is left: nothing
// of the program stays, and the command that finished it ended as an uninstall does.
TEST_F(KillPointTest, AConfirmedUninstallEndedFromOutsideThenRestarted) {
    PendingRenames pending;
    std::vector<FixtureApp> large = MakeLargePackages(dir, 600);
    const std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "Kill Mail.lnk";
    // Starts the entry's command and confirms it; the process runs on.
    auto confirm = [&](robot::Process& process) {
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        if (!command.exists || !process.StartCommandLine(command.bytes.c_str()))
            return false;
        HWND box = process.WaitForMessageBox(60000);
        if (!box || robot::ReadMessageBox(box).text != kConfirm)
            return false;
        robot::Press(box, IDOK);
        return true;
    };
    ASSERT_EQ(0u, RunSilently(large[0]));
    DWORD uninstallMs = 0;
    {
        robot::Process process;
        ASSERT_TRUE(confirm(process));
        DWORD started = GetTickCount();
        ASSERT_NE(nullptr, process.WaitForMessageBox(120000));  // the final message
        uninstallMs = GetTickCount() - started;
        DWORD code = 99;
        ASSERT_TRUE(robot::RunToEnd(process, &code));
        EXPECT_EQ(0u, code);
    }
    for (int fifth = 1; fifth <= 4; ++fifth) {
        const std::string what = "ended at " + std::to_string(fifth) + "/5 of " + std::to_string(uninstallMs) + " ms";
        CleanUp();
        DeleteFileA(desktop.c_str());
        ASSERT_EQ(0u, RunSilently(large[0])) << what;
        {
            robot::Process process;
            ASSERT_TRUE(confirm(process)) << what;
            Sleep(uninstallMs * fifth / 5);
            process.Kill();
        }
        RestartWindows();
        if (ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView()).exists) {
            robot::Process process;
            ASSERT_TRUE(confirm(process)) << what;
            DWORD code = 99;
            EXPECT_TRUE(robot::RunToEnd(process, &code)) << what;
            EXPECT_EQ(0u, code) << what;
        }
        State after = Now();
        EXPECT_TRUE(after.files.empty()) << what << ": " << Describe(after);
        EXPECT_TRUE(after.entry.empty()) << what;
        EXPECT_FALSE(after.group) << what;
        EXPECT_FALSE(PathExists(desktop)) << what;
    }
}

}  // namespace
