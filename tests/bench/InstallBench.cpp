// Times a silent install and an uninstall of a generated application against bare
// CopyFileA and DeleteFileA loops over the same files, for several application sizes.
//   install_bench <files> [<files> ...]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// A file size between 1 KB and 400 KB, 100 KB on average, the same every run.
size_t NextSize(unsigned* seed) {
    *seed = *seed * 1103515245u + 12345u;
    return 1024 + (*seed >> 8) % (200 * 1024);
}

struct App {
    std::string folder;
    std::vector<std::string> files;  // relative paths
    unsigned long long bytes = 0;
};

App Generate(const std::string& folder, int count) {
    App app;
    app.folder = folder;
    RemoveTree(folder);
    std::string settings = "[Settings]\nAppTitle=BenchApp\nVender=Bench\nProduct=Bench App\nUninstMessage=Done\n[Files]\n";
    unsigned seed = 7;
    std::string block(400 * 1024, 'b');
    for (int i = 0; i < count; ++i) {
        char name[64];
        sprintf(name, "sub%d\\file%05d.dat", i % 8, i);
        size_t size = NextSize(&seed);
        WriteFileBytes(folder + name, block.substr(0, size));
        app.files.push_back(name);
        app.bytes += size;
        settings += "File" + std::to_string(i) + "=" + name + "\n";
    }
    WriteFileBytes(folder + "SETUP.INF", settings);
    CopyFileA(SetupExe().c_str(), (folder + "SETUP.EXE").c_str(), FALSE);
    return app;
}

double CopyLoop(const App& app, const std::string& target) {
    RemoveTree(target);
    for (int i = 0; i < 8; ++i)
        MakeDirs(target + "sub" + std::to_string(i));
    LARGE_INTEGER start = Now();
    for (const std::string& file : app.files)
        CopyFileA((app.folder + file).c_str(), (target + file).c_str(), FALSE);
    CopyFileA((app.folder + "SETUP.INF").c_str(), (target + "SETUP.INF").c_str(), FALSE);
    CopyFileA((app.folder + "SETUP.EXE").c_str(), (target + "SETUP.EXE").c_str(), FALSE);
    return Seconds(start, Now());
}

double DeleteLoop(const App& app, const std::string& target) {
    LARGE_INTEGER start = Now();
    for (const std::string& file : app.files)
        DeleteFileA((target + file).c_str());
    DeleteFileA((target + "SETUP.INF").c_str());
    return Seconds(start, Now());
}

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

// From the confirmation to the final message: the removal itself.
double Uninstall(const std::string& target) {
    robot::Process process;
    process.Start(target + "SETUP.EXE", "u", target);
    HWND box = process.WaitForMessageBox(60000);
    if (!box)
        return -1;
    LARGE_INTEGER start = Now();
    robot::Press(box, IDOK);
    robot::WaitUntilGone(box);
    HWND done = process.WaitForMessageBox(3600000);
    double seconds = Seconds(start, Now());
    if (done)
        robot::Press(done, IDOK);
    process.WaitForExit(nullptr, 60000);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::string programFiles = SpecialFolder(0x26 /* CSIDL_PROGRAM_FILES */);
    std::string target = programFiles + "Bench\\BenchApp\\";
    std::string scratch = "C:\\bench\\copy\\";
    printf("%8s %10s %10s %10s %8s %10s %10s %8s\n", "files", "MB", "copy s", "install s", "ratio", "delete s",
           "uninst s", "ratio");
    for (int i = 1; i < argc; ++i) {
        int count = atoi(argv[i]);
        App app = Generate("C:\\bench\\app\\", count);
        double copy = CopyLoop(app, scratch);
        double remove = DeleteLoop(app, scratch);
        RemoveTree(target);
        double install = SilentInstall(app);
        double uninstall = Uninstall(target);
        printf("%8d %10.1f %10.3f %10.3f %8.3f %10.3f %10.3f %8.3f\n", count, app.bytes / 1048576.0, copy, install,
               install / copy, remove, uninstall, uninstall / remove);
        fflush(stdout);
        RemoveTree(target);
        RemoveTree(scratch);
    }
    RemoveTree("C:\\bench");
    return 0;
}
