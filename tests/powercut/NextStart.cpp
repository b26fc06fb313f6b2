// The start after a power cut, as a person makes it, for the power-cut table (power-cut.py):
//   next_start install SETUP.EXE   the package's setup with its dialog: every box before the
//                                  dialog is confirmed, the dialog is cancelled (nothing is copied
//                                  again, so what the start settled is what it leaves)
//   next_start uninstall COMMAND   the stored uninstall command: its question is confirmed and
//                                  every later box too
// Prints each box's text and ends with the started program's exit code (99: it never ended).
#include <windows.h>
#include <cstdio>
#include <string>
#include "robot/Robot.h"

int main(int argc, char** argv) {
    if (argc < 3)
        return 98;
    const std::string mode = argv[1], program = argv[2];
    robot::Process process;
    DWORD code = 99;
    if (mode == "install") {
        std::string folder = program.substr(0, program.find_last_of('\\') + 1);
        if (!process.Start(program, "", folder))
            return 99;
        for (int i = 0; i < 4; ++i) {
            HWND w = process.WaitForWindow([](HWND h) {
                return robot::IsMessageBox(h) || robot::WindowText(h) == "Setup";
            }, 60000);
            if (!w)
                break;
            if (!robot::IsMessageBox(w)) {
                robot::Press(w, IDCANCEL);
                break;
            }
            std::printf("box: %s\n", robot::ReadMessageBox(w).text.c_str());
            robot::Press(w, IDOK);
            robot::WaitUntilGone(w);
        }
        process.WaitForExit(&code, 60000);
    } else {
        if (!process.StartCommandLine(program))
            return 99;
        int boxes = 0;
        std::vector<std::string> texts;
        robot::RunToEnd(process, &code, &boxes, 90000, &texts);
        for (const std::string& text : texts)
            std::printf("box: %s\n", text.c_str());
    }
    std::printf("exit: %lu\n", static_cast<unsigned long>(code));
    return static_cast<int>(code);
}
