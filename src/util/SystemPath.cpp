#include "SystemPath.h"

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

bool UsablePath(const wchar_t* wide, CString& path) {
    if (ExactAnsiText(wide, path))
        return true;
    DWORD needed = ::GetShortPathNameW(wide, NULL, 0);
    if (needed == 0)
        return false;
    wchar_t* shortPath = new wchar_t[needed];
    DWORD length = ::GetShortPathNameW(wide, shortPath, needed);
    CString spelled;
    bool usable = length > 0 && length < needed && ExactAnsiText(shortPath, spelled);
    delete[] shortPath;
    if (usable)
        path = spelled;
    return usable;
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
