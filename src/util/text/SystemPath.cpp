#include "SystemPath.h"
#include <string.h>
#include <wchar.h>

bool ExactAnsiText(const wchar_t* wide, CString& text) {
    // Best-fit letters ("e" for an accented one) would name another file: ask for none.
    UINT codePage = ::GetACP();
    bool utf8 = codePage == CP_UTF8;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int size = ::WideCharToMultiByte(codePage, flags, wide, -1, NULL, 0, NULL, NULL);
    if (size <= 0) {
        text.Empty();
        return false;
    }
    BOOL lossy = FALSE;
    char* buffer = text.GetBuffer(size);
    ::WideCharToMultiByte(codePage, flags, wide, -1, buffer, size, NULL, utf8 ? NULL : &lossy);
    text.ReleaseBuffer();
    return !lossy;
}

// The short name the system keeps for the last name of path, as the code page spells it.
static bool ShortLastName(const wchar_t* path, CString& name) {
    DWORD needed = ::GetShortPathNameW(path, NULL, 0);
    if (needed == 0)
        return false;
    wchar_t* shortPath = new wchar_t[needed];
    DWORD length = ::GetShortPathNameW(path, shortPath, needed);
    bool usable = length > 0 && length < needed;
    if (usable) {
        const wchar_t* last = shortPath;
        for (const wchar_t* p = shortPath; *p; ++p)
            if (*p == L'\\' && p[1])
                last = p + 1;
        usable = ExactAnsiText(last, name);
    }
    delete[] shortPath;
    return usable;
}

bool UsablePath(const wchar_t* wide, CString& path) {
    if (ExactAnsiText(wide, path))
        return true;
    // Name by name: only a name the code page cannot spell takes its short form, so the rest
    // (the program's own file name among them) keep theirs.
    int length = static_cast<int>(::wcslen(wide));
    wchar_t* prefix = new wchar_t[length + 1];
    CString spelled, name;
    bool usable = true;
    for (int start = 0, end = 0; usable && end <= length; ++end) {
        if (end < length && wide[end] != L'\\')
            continue;
        ::memcpy(prefix, wide, end * sizeof(wchar_t));
        prefix[end] = L'\0';
        if (!ExactAnsiText(prefix + start, name))
            usable = ShortLastName(prefix, name);
        spelled += name;
        if (end < length)
            spelled += '\\';
        start = end + 1;
    }
    delete[] prefix;
    if (usable)
        path = spelled;
    return usable;
}

bool LongNameSibling(const char* path, const wchar_t* extension, CString& sibling) {
    int size = ::MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
    if (size <= 0)
        return false;
    wchar_t* wide = new wchar_t[size];
    ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, size);
    DWORD needed = ::GetLongPathNameW(wide, NULL, 0);
    size_t extensionLength = ::wcslen(extension);
    wchar_t* longPath = new wchar_t[needed + extensionLength + 1];
    DWORD length = needed ? ::GetLongPathNameW(wide, longPath, needed) : 0;
    bool found = false;
    if (length > 0 && length < needed) {
        wchar_t* dot = ::wcsrchr(longPath, L'.');
        if (dot) {
            ::wcscpy(dot + 1, extension);
            DWORD attributes = ::GetFileAttributesW(longPath);
            found = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    UsablePath(longPath, sibling);
        }
    }
    delete[] longPath;
    delete[] wide;
    return found;
}

// A wide text from a system call that fills a buffer of the size given and returns the length
// written, or the size it needs (or the size given, when it cut the text) when that is too small.
template <typename Ask>
static bool UsablePathFrom(Ask ask, CString& path) {
    const DWORD kLongestPath = 32768;
    for (DWORD size = MAX_PATH; size <= kLongestPath;) {
        wchar_t* wide = new wchar_t[size];
        DWORD length = ask(wide, size);
        bool fits = length > 0 && length < size;
        bool usable = fits && UsablePath(wide, path);
        delete[] wide;
        if (length == 0 || fits)
            return usable;
        size = length > size ? length : size * 2;
    }
    return false;
}

bool OwnProgramPath(CString& path) {
    return UsablePathFrom([](wchar_t* buffer, DWORD size) { return ::GetModuleFileNameW(NULL, buffer, size); }, path);
}

bool CurrentFolderPath(CString& path) {
    return UsablePathFrom([](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); }, path);
}

bool EnvironmentPath(const wchar_t* name, CString& path) {
    return UsablePathFrom(
        [name](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name, buffer, size); }, path);
}
