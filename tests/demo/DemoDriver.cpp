// Drives the setup program for the README's main command, like a user would:
//   demo_driver install <folder>      runs <folder>\SETUP.EXE silently
//   demo_driver uninstall <AppTitle>  runs the stored uninstall command, confirms, reads the result
#include <cstdio>
#include <string>
#include "robot/Robot.h"
#include "support/TestSupport.h"

using namespace testing_support;

static int Install(const std::string& folder) {
    robot::Process process;
    if (!process.Start(folder + "\\SETUP.EXE", "s", folder)) {
        printf("could not start %s\\SETUP.EXE\n", folder.c_str());
        return 1;
    }
    DWORD code = 99;
    if (!process.WaitForExit(&code, 120000)) {
        printf("the silent install did not end\n");
        return 1;
    }
    printf("silent install ended with exit code %lu\n", code);
    return code == 0 ? 0 : 1;
}

static int Uninstall(const std::string& appTitle) {
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + appTitle;
    RegValue value = ReadRegValue(HKEY_LOCAL_MACHINE, key, "UninstallString");
    if (!value.exists) {
        printf("no uninstall entry for %s\n", appTitle.c_str());
        return 1;
    }
    std::string command(value.bytes.c_str());
    std::string program = command.substr(0, command.rfind(" u"));
    printf("running the stored uninstall command: %s\n", command.c_str());
    robot::Process process;
    // As the list of installed programs does: the stored text, unquoted, as the command line.
    if (!process.StartVerbatim(program, command)) {
        printf("could not start %s\n", program.c_str());
        return 1;
    }
    HWND box = process.WaitForMessageBox(60000);
    if (!box) {
        printf("no confirmation appeared\n");
        return 1;
    }
    printf("confirmation: %s\n", robot::ReadMessageBox(box).text.c_str());
    robot::Press(box, IDOK);
    robot::WaitUntilGone(box);
    box = NULL;
    robot::WaitFor([&] {
        for (HWND window : process.Windows())
            if (robot::IsMessageBox(window))
                box = window;
        return box != NULL || !process.Running();
    }, 120000);
    if (box) {
        printf("final message: %s\n", robot::ReadMessageBox(box).text.c_str());
        robot::Press(box, IDOK);
    }
    DWORD code = 99;
    process.WaitForExit(&code, 60000);
    printf("uninstall ended with exit code %lu\n", code);
    return code == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "install")
        return Install(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "uninstall")
        return Uninstall(argv[2]);
    printf("usage: demo_driver install <folder> | uninstall <AppTitle>\n");
    return 2;
}
