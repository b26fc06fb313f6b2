// Times a silent install and an uninstall of generated applications against the least their
// outcome needs over the same files: for the install a loop that copies each file (fail-if-exists,
// into new targets) and asks its size, as the uninstall entry's estimated size needs, with the
// bare copy loop beside it for reference; for the uninstall a bare DeleteFileA loop. Also the
// program's start-up against a dialog program that does nothing else. Prints figures and how
// they stand to their targets; never fails on them.
//   install_bench [pairs]     (BENCH_SETS: which sets, e.g. "small2000 small20000 large")
// Each measurement is a pair (bare loop, program) whose order alternates from pair to pair;
// the tables give the median of the pairs and their spread (lowest-highest).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "Stopwatch.h"

using namespace testing_support;

namespace {

// Files spread over folders of 100 small files or 25 large ones, as applications ship them.
// Wine looks up each new name in its whole folder, so with thousands of files per folder the
// bench would mostly time that, for the program and the loop alike.
// An application of one file is the base of the per-file figures: with a main program the
// install makes its shortcuts and reads its version, once per run, which an application of no
// files never does.
struct FileSet {
    const char* name;
    int count;
    int folders;
    size_t minSize, maxSize;
};

const FileSet kSets[] = {
    {"empty", 0, 1, 0, 0},
    {"one", 1, 1, 512, 3584},
    {"small2000", 2000, 20, 512, 3584},
    {"small20000", 20000, 200, 512, 3584},
    {"large", 200, 8, 1 << 20, 8 << 20},
};

size_t NextSize(unsigned* seed, const FileSet& set) {
    *seed = *seed * 1103515245u + 12345u;
    return set.minSize + (*seed >> 4) % (set.maxSize - set.minSize + 1);
}

struct App {
    std::string folder;
    std::vector<std::string> files;  // relative paths
    int folders = 1;
    unsigned long long bytes = 0;
};

App Generate(const std::string& folder, const FileSet& set) {
    App app;
    app.folder = folder;
    app.folders = set.folders;
    RemoveTree(folder);
    MakeDirs(folder);
    std::string settings = "[Settings]\nAppTitle=BenchApp\nVender=Bench\nProduct=Bench App\nUninstMessage=Done\n[Files]\n";
    unsigned seed = 7;
    std::string block(set.maxSize, 'b');
    for (int i = 0; i < set.count; ++i) {
        char name[64];
        sprintf(name, "sub%d\\file%05d.dat", i % set.folders, i);
        size_t size = NextSize(&seed, set);
        WriteFileBytes(folder + name, block.substr(0, size));
        app.files.push_back(name);
        app.bytes += size;
        settings += "File" + std::to_string(i) + "=" + name + "\n";
    }
    WriteFileBytes(folder + "SETUP.INF", settings);
    CopyFileA(SetupExe().c_str(), (folder + "SETUP.EXE").c_str(), FALSE);
    return app;
}

// bare_loops.exe, beside this program: the loops run in a process of their own, as the program
// does, and time only themselves.
std::string BareLoopsExe() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string self(path, length);
    return self.substr(0, self.rfind('\\') + 1) + "bare_loops.exe";
}

// A folder as one argument: a backslash before the closing quotation mark is doubled, or the
// argument parser would read it as an escaped quotation mark.
std::string Quoted(const std::string& folder) { return "\"" + folder + "\\\""; }

double RunBareLoop(const std::string& arguments) {
    std::string result = "C:\\bench\\bare-result.txt";
    DeleteFileA(result.c_str());
    robot::Process process;
    if (!process.Start(BareLoopsExe(), arguments + " " + result))
        return -1;
    DWORD code = 99;
    process.WaitForExit(&code, 3600000);
    std::string seconds = ReadFileBytes(result);
    return code == 0 && !seconds.empty() ? atof(seconds.c_str()) : -1;
}

// The same with each file checked as the program must under Wine: opened without following a
// link at its name, its real location asked, deleted through that handle.
double CheckedDeleteLoop(const App& app, const std::string& target) {
    return RunBareLoop("checkeddelete " + std::to_string(app.files.size()) + " " + std::to_string(app.folders) + " " +
                       Quoted(target));
}

// The least an install of app into target needs: its folders, then each file copied into a
// folder where it does not exist yet (fail-if-exists: the cheapest copy of a new file), with
// its size asked for when sized.
double CopyLoop(const App& app, const std::string& target, bool sized) {
    RemoveTree(target);
    MakeDirs(target.substr(0, target.rfind('\\', target.size() - 2) + 1));  // the loop makes only its own folders
    return RunBareLoop(std::string(sized ? "copysize " : "copy ") + std::to_string(app.files.size()) + " " + std::to_string(app.folders) + " " +
                       Quoted(app.folder) + " " + Quoted(target));
}

// The least an upgrade of app over its own install in target needs: each file copied over the
// one there, with its size.
double OverwriteLoop(const App& app, const std::string& target) {
    return RunBareLoop("overwrite " + std::to_string(app.files.size()) + " " + std::to_string(app.folders) + " " +
                       Quoted(app.folder) + " " + Quoted(target));
}

// The least an uninstall of app's files needs: one delete each, of files the program's own
// install just wrote, as the program's uninstall finds them.
double DeleteLoop(const App& app, const std::string& target) {
    return RunBareLoop("delete " + std::to_string(app.files.size()) + " " + std::to_string(app.folders) + " " +
                       Quoted(target));
}

// From the start of the process to its end: start-up, copy, registration.
double SilentInstall(const App& app) {
    robot::Process process;
    LARGE_INTEGER start = Now();
    process.Start(app.folder + "SETUP.EXE", "s", app.folder);
    DWORD code = 99;
    process.WaitForExit(&code, 3600000);
    double seconds = Seconds(start, Now());
    if (code != 0)
        printf("  (the silent install ended with exit code %lu)\n", code);
    return seconds;
}

// The uninstall as Windows' list of programs runs it: the stored command, started without a
// program name, from the start of the process to its end, with its confirmation and its final
// message answered at once. Start-up reads the settings file's whole list before it asks, so
// the time from the question to the message alone would leave work out that grows with the list.
// BENCH_PHASES=1 prints where the time went: up to the question, up to the message, to the end.
double Uninstall() {
    std::string command =
        ReadRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\BenchApp",
                     "UninstallString")
            .bytes.c_str();
    robot::Process process;
    LARGE_INTEGER start = Now();
    if (command.empty() || !process.StartCommandLine(command))
        return -1;
    LARGE_INTEGER marks[2] = {start, start};
    HWND answered = NULL;
    for (LARGE_INTEGER& mark : marks) {
        HWND box = process.WaitForWindow([&](HWND w) { return robot::IsMessageBox(w) && w != answered; }, 3600000);
        mark = Now();
        if (!box)
            return -1;
        robot::Press(box, IDOK);
        answered = box;
    }
    DWORD code = 99;
    bool ended = process.WaitForExit(&code, 60000);
    LARGE_INTEGER end = Now();
    if (Env("BENCH_PHASES") == "1")
        printf("  uninstall: %.3f to the question, %.3f to the message, %.3f to the end\n", Seconds(start, marks[0]),
               Seconds(marks[0], marks[1]), Seconds(marks[1], end));
    return ended && code == 0 ? Seconds(start, end) : -1;
}

// From the start of the process to its dialog on screen; the dialog is then cancelled.
double TimeToDialog(const std::string& program, const std::string& folder) {
    robot::Process process;
    LARGE_INTEGER start = Now();
    process.Start(program, "", folder);
    HWND dialog = process.WaitForDialog("Setup", 60000);
    double seconds = Seconds(start, Now());
    if (dialog)
        robot::Press(dialog, IDCANCEL);
    process.WaitForExit(nullptr, 60000);
    return dialog ? seconds : -1;
}

struct Spread {
    double median, low, high;
};

Spread Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::string Show(const Spread& s) {
    char text[64];
    sprintf(text, "%.3f (%.3f-%.3f)", s.median, s.low, s.high);
    return text;
}

std::string Ratio(double program, double bare) {
    char text[32];
    if (bare <= 0)
        return "-";
    sprintf(text, "%.2f", program / bare);
    return text;
}

struct Times {
    std::vector<double> copy, sized, install, remove, checkedRemove, uninstall, overwrite, upgrade;
};

// Each pair measures the bare loops and the program once each, in alternating order, each loop
// next to the step it stands for, so that both meet the machine in the same state: the copy loop
// next to the silent install, the overwrite and delete loops next to the upgrade and the
// uninstall. Those loops run right after a silent install of their own, so that they find what
// the upgrade (the same package again over its install) and the uninstall find.
Times Measure(const App& app, const std::string& target, int pairs) {
    Times times;
    for (int pair = 0; pair < pairs; ++pair) {
        auto copyLoops = [&] {
            for (int i = 0; i < 2; ++i) {
                bool sized = (pair + i) % 2 == 0;
                (sized ? times.sized : times.copy).push_back(CopyLoop(app, target, sized));
                // The shell's tree removal takes minutes for 20,000 files under Wine: the loop clears them.
                DeleteLoop(app, target);
                RemoveTree(target);
            }
        };
        auto deleteLoop = [&] {
            SilentInstall(app);
            times.overwrite.push_back(OverwriteLoop(app, target));
            times.remove.push_back(DeleteLoop(app, target));
            RemoveTree(target);
            // The checked loop finds the folder as the uninstall does: after an install and the
            // upgrade over it, whose renames leave the folders otherwise than a copy over each
            // file (at 20,000 files the uninstall came to 0.92x the checked loop where neither
            // followed an upgrade, 1.10x where only the uninstall did).
            SilentInstall(app);
            SilentInstall(app);
            times.checkedRemove.push_back(CheckedDeleteLoop(app, target));
            RemoveTree(target);
        };
        auto program = [&] {
            RemoveTree(target);
            times.install.push_back(SilentInstall(app));
            times.upgrade.push_back(SilentInstall(app));
            times.uninstall.push_back(Uninstall());
            RemoveTree(target);
        };
        if (pair % 2 == 0) {
            copyLoops();
            program();
            deleteLoop();
        } else {
            deleteLoop();
            program();
            copyLoops();
        }
    }
    return times;
}

// The program's time above its run of one file against the bare loop's above its own, pair by pair.
Spread PerFile(const std::vector<double>& program, double fixed, const std::vector<double>& bare, double bareFixed) {
    std::vector<double> ratios;
    for (size_t i = 0; i < program.size() && i < bare.size(); ++i)
        if (bare[i] - bareFixed > 0)
            ratios.push_back((program[i] - fixed) / (bare[i] - bareFixed));
    return ratios.empty() ? Spread{0, 0, 0} : Summarise(ratios);
}

// BENCH_SHOW_PAIRS=1: each pair's seconds, in the order they were taken.
void ShowPairs(const Times& t) {
    if (Env("BENCH_SHOW_PAIRS") != "1")
        return;
    for (size_t i = 0; i < t.copy.size() && i < t.sized.size() && i < t.install.size() && i < t.remove.size() &&
                       i < t.uninstall.size();
         ++i)
        printf("  pair %2zu: copy loop %.3f copy+size loop %.3f install %.3f | delete loop %.3f checked delete loop %.3f "
               "uninstall %.3f\n",
               i + 1, t.copy[i], t.sized[i], t.install[i], t.remove[i],
               i < t.checkedRemove.size() ? t.checkedRemove[i] : -1.0, t.uninstall[i]);
}

bool Wanted(const char* name) {
    std::string sets = Env("BENCH_SETS");
    if (sets.empty())
        sets = "small2000 small20000 large";
    std::istringstream words(sets);
    for (std::string word; words >> word;)
        if (word == name)
            return true;
    return std::string(name) == "empty" || std::string(name) == "one";
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = argc > 1 ? atoi(argv[1]) : 3;
    if (pairs < 1)
        pairs = 1;
    std::string target = SpecialFolder(0x26 /* CSIDL_PROGRAM_FILES */) + "Bench\\BenchApp\\";
    printf("program: %s\n%d pairs per line, order alternating; seconds as median (lowest-highest)\n"
           "per file: the program's time above its run of one file against the bare loop's above its own,\n"
           "pair by pair\n\n",
           SetupExe().c_str(), pairs);

    // The fixed costs first: an application of no files, then one of only its main program.
    Spread fixedInstall = {0, 0, 0}, fixedUninstall = {0, 0, 0}, fixedCopy = {0, 0, 0}, fixedSized = {0, 0, 0},
           fixedRemove = {0, 0, 0}, fixedChecked = {0, 0, 0}, fixedUpgrade = {0, 0, 0}, fixedOverwrite = {0, 0, 0};
    printf("%-11s %6s %7s %7s | %-22s %-22s %-22s %-22s %-22s | %-22s %-22s %-22s\n", "set", "files", "folders", "MB",
           "copy loop", "copy+size loop (limit)", "silent install", "per file vs limit", "per file vs copy",
           "delete loop (limit)", "uninstall", "per file vs limit");
    std::vector<std::string> verdicts;
    for (const FileSet& set : kSets) {
        if (!Wanted(set.name))
            continue;
        App app = Generate("C:\\bench\\app\\", set);
        Times t = Measure(app, target, pairs);
        ShowPairs(t);
        Spread copy = Summarise(t.copy), sized = Summarise(t.sized), install = Summarise(t.install);
        Spread remove = Summarise(t.remove), checkedRemove = Summarise(t.checkedRemove), uninstall = Summarise(t.uninstall);
        Spread overwrite = Summarise(t.overwrite), upgrade = Summarise(t.upgrade);
        if (set.count <= 1) {
            fixedInstall = install;
            fixedUninstall = uninstall;
            fixedCopy = copy;
            fixedSized = sized;
            fixedRemove = remove;
            fixedChecked = checkedRemove;
            fixedUpgrade = upgrade;
            fixedOverwrite = overwrite;
            printf("%-11s %6d %7d %7.1f | %-22s %-22s %-22s %-22s %-22s | %-22s %-22s %-22s   (fixed cost%s)\n",
                   set.name, set.count, set.count, 0.0, Show(copy).c_str(), Show(sized).c_str(), Show(install).c_str(),
                   "-", "-", Show(remove).c_str(), Show(uninstall).c_str(), "-",
                   set.count ? "; the base of the per-file figures" : "");
            printf("%-11s upgrade over itself: overwrite+size loop (limit) %s, silent upgrade %s\n", "",
                   Show(overwrite).c_str(), Show(upgrade).c_str());
            printf("%-11s checked delete loop %s\n", "", Show(checkedRemove).c_str());
        } else {
            Spread installPerFile = PerFile(t.install, fixedInstall.median, t.sized, fixedSized.median);
            Spread uninstallPerFile = PerFile(t.uninstall, fixedUninstall.median, t.remove, fixedRemove.median);
            printf("%-11s %6d %7d %7.1f | %-22s %-22s %-22s %-22s %-22s | %-22s %-22s %-22s\n", set.name, set.count,
                   set.folders, app.bytes / 1048576.0, Show(copy).c_str(), Show(sized).c_str(), Show(install).c_str(),
                   Show(installPerFile).c_str(),
                   Show(PerFile(t.install, fixedInstall.median, t.copy, fixedCopy.median)).c_str(),
                   Show(remove).c_str(), Show(uninstall).c_str(), Show(uninstallPerFile).c_str());
            Spread checkedPerFile = PerFile(t.uninstall, fixedUninstall.median, t.checkedRemove, fixedChecked.median);
            Spread checkedAgainstBare = PerFile(t.checkedRemove, fixedChecked.median, t.remove, fixedRemove.median);
            printf("%-11s checked delete loop %s, %s the delete loop per file; uninstall per file vs the checked loop %s\n",
                   "", Show(checkedRemove).c_str(), Show(checkedAgainstBare).c_str(), Show(checkedPerFile).c_str());
            Spread upgradePerFile = PerFile(t.upgrade, fixedUpgrade.median, t.overwrite, fixedOverwrite.median);
            printf("%-11s upgrade over itself: overwrite+size loop (limit) %s, silent upgrade %s, per file vs limit "
                   "%s\n",
                   "", Show(overwrite).c_str(), Show(upgrade).c_str(), Show(upgradePerFile).c_str());
            char line[300];
            sprintf(line,
                    "%-11s install %.2fx, upgrade %.2fx, uninstall %.2fx the limit per file (target: 1.05x at most): %s; "
                    "uninstall %.2fx the checked delete loop, which is %.2fx the limit",
                    set.name, installPerFile.median, upgradePerFile.median, uninstallPerFile.median,
                    installPerFile.median <= 1.05 && uninstallPerFile.median <= 1.05 ? "met" : "not met",
                    checkedPerFile.median, checkedAgainstBare.median);
            verdicts.push_back(line);
        }
        fflush(stdout);
        RemoveTree("C:\\bench\\app");
    }
    if (!verdicts.empty())
        printf("\n");
    for (const std::string& verdict : verdicts)
        printf("%s\n", verdict.c_str());

    // Start-up: the time until the setup dialog is visible, against the bare dialog program.
    std::string minimal = Env("MINIMAL_DIALOG_EXE");
    if (!minimal.empty()) {
        App app = Generate("C:\\bench\\app\\", kSets[0]);
        CopyFileA(minimal.c_str(), (app.folder + "minimal.exe").c_str(), FALSE);
        std::vector<double> setup, bare;
        for (int pair = 0; pair < 2 * pairs + 1; ++pair) {
            if (pair % 2 == 0) {
                bare.push_back(TimeToDialog(app.folder + "minimal.exe", app.folder));
                setup.push_back(TimeToDialog(app.folder + "SETUP.EXE", app.folder));
            } else {
                setup.push_back(TimeToDialog(app.folder + "SETUP.EXE", app.folder));
                bare.push_back(TimeToDialog(app.folder + "minimal.exe", app.folder));
            }
        }
        Spread s = Summarise(setup), b = Summarise(bare);
        printf("\nstart-up to a visible dialog (%d pairs): minimal dialog %s, setup %s, ratio %s\n",
               2 * pairs + 1, Show(b).c_str(), Show(s).c_str(), Ratio(s.median, b.median).c_str());
        RemoveTree("C:\\bench");
    }
    RemoveTree("C:\\bench");
    return 0;
}
