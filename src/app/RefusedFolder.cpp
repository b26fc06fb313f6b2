/*
 * Tells whether a folder is one that no application may be installed into. The system's folders
 * are gathered into two lists, one refused with everything below and one refused only as
 * themselves, and the candidate is compared with both by name. Since only names are compared, the
 * candidate and the list entries must be spelled alike: RefusalForm brings both to the long form
 * first.
 */
#include "RefusedFolder.h"
#include <shlobj.h>
#include <string.h>
#include "../util/system/Registry.h"
#include "../util/system/ShellFolder.h"
#include "../util/text/FileNameCompare.h"
#include "../util/text/SystemPath.h"
#include "../util/text/Text.h"

// The path with "\\?\" or "\\.\" taken off ("\\?\UNC\server\share" is "\\server\share").
static CString WithoutDevicePrefix(const char* path) {
    // Each test runs only when the one before it found its character, so a text shorter than four
    // characters is not read past its end.
    if (path[0] != '\\' || path[1] != '\\' || (path[2] != '?' && path[2] != '.') || path[3] != '\\')
        return path;
    const char* rest = path + 4;
    if (::_strnicmp(rest, "UNC\\", 4) == 0)
        return CString("\\\\") + (rest + 4);
    return rest;
}

// C:\ or \\server\share\ (or less: \\server\), whatever follows it being only backslashes.
static bool IsDriveRoot(const char* path) {
    const char* rest;
    if (path[0] == '\\' && path[1] == '\\') {
        // Past the server's name and the share's.
        rest = path + 2;
        for (int names = 0; names < 2; ++names) {
            while (*rest == '\\')
                ++rest;
            // Stepped with NextChar because in a double-byte code page the second byte of a
            // character can have the value of a backslash.
            while (*rest && *rest != '\\')
                rest = NextChar(rest);
        }
    } else if (path[0] && path[1] == ':') {
        rest = path + 2;
    } else {
        return false;
    }
    while (*rest == '\\')
        ++rest;
    return *rest == '\0';
}

static bool NamesSameFolder(const char* a, const char* b) {
    return SameFileName(EnsureTrailingBackslash(a), EnsureTrailingBackslash(b));
}

// Takes off only the device prefix; a short name in fullFolder is not made long here, so a caller
// passes it through RefusalForm first.
bool IsRefusedInstallFolder(const char* fullFolder, const RefusedFolders& refused) {
    CString folder = WithoutDevicePrefix(fullFolder);
    if (IsDriveRoot(folder))
        return true;
    CString withSlash = EnsureTrailingBackslash(folder);
    for (POSITION pos = refused.withAllBelow.GetHeadPosition(); pos;) {
        const CString& system = refused.withAllBelow.GetNext(pos);
        if (!system.IsEmpty() && StartsWithFileName(withSlash, EnsureTrailingBackslash(system)))
            return true;
    }
    for (POSITION pos = refused.themselves.GetHeadPosition(); pos;) {
        const CString& system = refused.themselves.GetNext(pos);
        if (!system.IsEmpty() && NamesSameFolder(withSlash, system))
            return true;
    }
    return false;
}

CString RefusalForm(const char* fullPath) {
    CString path = WithoutDevicePrefix(fullPath);
    // Noted now because the loop drops the trailing backslash of a part that does not exist.
    bool endsWithSlash = path.GetLength() > 0 && path[path.GetLength() - 1] == '\\';
    // The longest part that exists, made long; the names after it are new and have no short form.
    CString head = path, tail;
    for (;;) {
        char buffer[MAX_PATH];
        DWORD length = ::GetLongPathNameA(head, buffer, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            CString result = tail.IsEmpty() ? CString(buffer) : EnsureTrailingBackslash(buffer) + tail;
            return endsWithSlash ? EnsureTrailingBackslash(result) : result;
        }
        int end = head.GetLength();
        while (end > 0 && head[end - 1] == '\\')
            --end;
        CString stripped = head.Left(end);
        int last = FindLastChar(stripped, '\\');
        // No part exists, as with Q:\New on a missing drive: head shrinks to Q:\, whose stripped
        // form has no backslash left. The path comes back without its device prefix, otherwise
        // unchanged.
        if (last < 0)
            return path;
        CString name = stripped.Mid(last + 1);
        tail = tail.IsEmpty() ? name : name + "\\" + tail;
        head = stripped.Left(last + 1);
    }
}

static void AddSpecialFolder(CList<CString>& list, int csidl) {
    CString path;
    if (GetSpecialFolder(csidl, path))
        list.AddTail(RefusalForm(path));
}

static void AddEnvironmentFolder(CList<CString>& list, const wchar_t* name) {
    CString path;
    if (EnvironmentPath(name, path) && path.GetLength() < MAX_PATH)
        list.AddTail(RefusalForm(path));
}

static void AddWindowsFolders(CList<CString>& list) {
    char buffer[MAX_PATH] = "";
    UINT length = ::GetWindowsDirectoryA(buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        list.AddTail(RefusalForm(buffer));
    // The shared Windows folder of a terminal server; Windows 2000 and later have the call.
    typedef UINT(WINAPI * SystemWindowsFolder)(LPSTR, UINT);
    // Looked up at run time, so that the program still loads on a system whose kernel32 lacks the
    // call.
    SystemWindowsFolder systemWindows = reinterpret_cast<SystemWindowsFolder>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetSystemWindowsDirectoryA")));
    buffer[0] = '\0';
    length = systemWindows ? systemWindows(buffer, MAX_PATH) : 0;
    // Often the same folder as the one added above; a repeated entry does no harm in a list that
    // is only searched.
    if (length > 0 && length < MAX_PATH)
        list.AddTail(RefusalForm(buffer));
}

// The folder that holds every user's profile: where the system says, and the current
// profile's parent.
static void AddProfilesFolders(CList<CString>& list) {
    CString profile;
    if (GetSpecialFolder(CSIDL_PROFILE, profile)) {
        // The profile path ends with a backslash; unless it is cut off first, UpToLast would stop
        // at it and give the profile itself instead of its parent.
        CString parent = UpToLast(profile.Left(profile.GetLength() - 1), '\\');
        if (!parent.IsEmpty())
            list.AddTail(RefusalForm(parent));
    }
    ScopedRegKey key;
    CString stored;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", KEY_READ, key) ||
        !QueryRegString(key, "ProfilesDirectory", stored))
        return;
    char expanded[MAX_PATH];
    DWORD length = ::ExpandEnvironmentStringsA(stored, expanded, MAX_PATH);
    // This call's count includes the terminator, so MAX_PATH itself still fits, unlike in the
    // length tests above.
    if (length > 0 && length <= MAX_PATH)
        list.AddTail(RefusalForm(expanded));
}

// Only the Windows folders go into withAllBelow. The program-files folders must stay in
// themselves, or C:\Program Files\Pub\App would be refused too.
void SystemRefusedFolders(RefusedFolders& refused) {
    AddWindowsFolders(refused.withAllBelow);
    AddSpecialFolder(refused.themselves, CSIDL_PROGRAM_FILES);
    AddSpecialFolder(refused.themselves, CSIDL_PROGRAM_FILESX86);
    // The 64-bit program-files folder, which a 32-bit program on 64-bit Windows is not given.
    AddEnvironmentFolder(refused.themselves, L"ProgramW6432");
    AddSpecialFolder(refused.themselves, CSIDL_PROFILE);
    AddProfilesFolders(refused.themselves);
}

bool IsRefusedInstallFolder(const char* fullFolder) {
    RefusedFolders refused;
    SystemRefusedFolders(refused);
    return IsRefusedInstallFolder(RefusalForm(fullFolder), refused);
}
