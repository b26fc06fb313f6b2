// Drives the setup program for the README's main command, like a user would:
//   demo_driver install <folder>      runs <folder>\SETUP.EXE silently
//   demo_driver uninstall <AppTitle>  runs the stored uninstall command, confirms, reads the result
//   demo_driver folder <AppTitle>     prints the folder of the program the stored command names
//   demo_driver screenshots <folder> <prefix>  saves the setup and Change Directory dialogs
#include <cstdio>
#include <string>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/system/UninstallCommand.h"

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
    // 3010: installed, files that were in use are replaced at the next start of Windows.
    if (code == 3010)
        printf("installed; a restart of Windows completes it\n");
    return code == 0 || code == 3010 ? 0 : 1;
}

// The stored uninstall command, in the registry view of the program under test.
static bool StoredCommand(const std::string& appTitle, std::string* command) {
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + appTitle;
    RegValue value = ReadRegValue(HKEY_LOCAL_MACHINE, key, "UninstallString", ProgramUnderTestView());
    if (!value.exists) {
        printf("no uninstall entry for %s\n", appTitle.c_str());
        return false;
    }
    *command = value.bytes.c_str();
    return true;
}

// The install folder, read from the stored command by the program's own rule (the quoted path,
// or an unquoted one of earlier versions).
static int Folder(const std::string& appTitle) {
    std::string command;
    if (!StoredCommand(appTitle, &command))
        return 1;
    CString folder = UninstallCommandFolder(command.c_str());
    if (folder.IsEmpty()) {
        printf("the stored uninstall command names no program: %s\n", command.c_str());
        return 1;
    }
    printf("%s\n", static_cast<const char*>(folder));
    return 0;
}

static int Uninstall(const std::string& appTitle) {
    std::string command;
    if (!StoredCommand(appTitle, &command))
        return 1;
    printf("running the stored uninstall command: %s\n", command.c_str());
    robot::Process process;
    // As the list of installed programs does: the stored text as the command line, no program name.
    if (!process.StartCommandLine(command)) {
        printf("could not start %s\n", command.c_str());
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

// Saves the screen pixels of a window's client area as a 24-bit .bmp file. (Without a window
// manager Wine leaves the frame to X, which draws none.)
static bool SaveWindow(HWND window, const std::string& path) {
    RECT rect;
    GetClientRect(window, &rect);
    MapWindowPoints(window, NULL, reinterpret_cast<POINT*>(&rect), 2);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    DWORD stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + stride * height;
    std::string bytes(reinterpret_cast<char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<char*>(&info.bmiHeader), sizeof(info.bmiHeader));
    bytes.append(static_cast<char*>(bits), stride * height);
    WriteFileBytes(path, bytes);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return true;
}

// Opens the setup dialog and the Change Directory dialog of <folder>\SETUP.EXE and saves both.
static int Screenshots(const std::string& folder, const std::string& prefix) {
    robot::Process process;
    if (!process.Start(folder + "\\SETUP.EXE", "", folder))
        return 1;
    HWND setup = process.WaitForDialog("Setup", 60000);
    if (!setup)
        return 1;
    Sleep(500);
    SaveWindow(setup, prefix + "setup.bmp");
    robot::Press(setup, 1002);
    HWND chooser = process.WaitForWindow([&](HWND w) { return w != setup && robot::WindowClass(w) == "#32770"; });
    if (chooser) {
        Sleep(500);
        SaveWindow(chooser, prefix + "chgdir.bmp");
        robot::Press(chooser, IDCANCEL);
        robot::WaitUntilGone(chooser);
    }
    robot::Press(setup, IDCANCEL);
    process.WaitForExit(nullptr, 20000);
    printf("saved %ssetup.bmp and %schgdir.bmp\n", prefix.c_str(), prefix.c_str());
    return chooser ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "screenshots")
        return Screenshots(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "install")
        return Install(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "uninstall")
        return Uninstall(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "folder")
        return Folder(argv[2]);
    printf("usage: demo_driver install <folder> | uninstall <AppTitle> | folder <AppTitle> | screenshots <folder> <file prefix>\n");
    return 2;
}
