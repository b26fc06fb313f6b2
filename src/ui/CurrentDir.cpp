#include "CurrentDir.h"
#include "../util/text/SystemPath.h"

CString GetCurrentDir() {
    CString dir;
    if (!CurrentFolderPath(dir))
        dir.Empty();
    return dir;
}

bool ChangeDirectory(const char* path) {
    if (!::SetCurrentDirectoryA(path))
        return false;
    CString dir = GetCurrentDir();
    if (dir.GetLength() >= 2 && dir[1] == ':') {
        char letter = dir[0];
        if (letter >= 'a' && letter <= 'z')
            letter -= 'a' - 'A';
        char name[4] = {'=', letter, ':', '\0'};
        ::SetEnvironmentVariableA(name, dir);
    }
    return true;
}

int ChangeDrive(int drive) {
    if (drive < 1 || drive > 26)
        return -1;
    char driveText[3] = {static_cast<char>('A' + drive - 1), ':', '\0'};
    if (!::SetCurrentDirectoryA(driveText))
        return -1;
    // Going back to a drive's directory also makes it that drive's remembered one.
    ChangeDirectory(".");
    return 0;
}

CString CurrentDriveText() {
    CString drive = GetCurrentDir().Left(2);
    ::CharUpperA(drive.GetBuffer(2));
    drive.ReleaseBuffer();
    return drive;
}
