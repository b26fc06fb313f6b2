#include "TypedFolder.h"
#include <wchar.h>
#include "../text/SystemPath.h"
#include "../text/Text.h"

TypedFolder::TypedFolder() : m_pPath(nullptr), m_nMade(0) {}

TypedFolder::~TypedFolder() { delete[] m_pPath; }

// The full form of typed; a relative folder starts in startFolder (when not empty).
static wchar_t* FullPathWide(const wchar_t* typed, const char* startFolder) {
    const DWORD kLongestPath = 32768;
    wchar_t* before = new wchar_t[kLongestPath];
    DWORD beforeLength = ::GetCurrentDirectoryW(kLongestPath, before);
    bool moved = startFolder[0] && beforeLength > 0 && beforeLength < kLongestPath &&
                 ::SetCurrentDirectoryA(startFolder);
    wchar_t* full = nullptr;
    DWORD needed = ::GetFullPathNameW(typed, 0, NULL, NULL);
    if (needed > 0) {
        full = new wchar_t[needed];
        DWORD length = ::GetFullPathNameW(typed, needed, full, NULL);
        if (length == 0 || length >= needed) {
            delete[] full;
            full = nullptr;
        }
    }
    if (moved)
        ::SetCurrentDirectoryW(before);
    delete[] before;
    return full;
}

static bool IsFolder(const wchar_t* path) {
    DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TypedFolder::Outcome TypedFolder::Resolve(const wchar_t* typed, const char* startFolder, CString& folder) {
    delete[] m_pPath;
    m_pPath = nullptr;
    m_nMade = 0;
    if (ExactAnsiText(typed, folder))
        return kSpelled;
    m_pPath = FullPathWide(typed, startFolder);
    if (!m_pPath)
        return kNotMade;
    size_t length = ::wcslen(m_pPath);
    while (length > 3 && m_pPath[length - 1] == L'\\')
        m_pPath[--length] = L'\0';
    if (!MakeFolders()) {
        RemoveMadeFolders();
        return kNotMade;
    }
    if (!UsablePath(m_pPath, folder)) {
        RemoveMadeFolders();
        return kUnnamed;
    }
    folder = EnsureTrailingBackslash(folder);
    return kShortened;
}

bool TypedFolder::MakeFolders() {
    // The drive (C:\) or the share (\\server\share\) is there or not; it is never made.
    size_t first = 0;
    if (m_pPath[0] == L'\\' && m_pPath[1] == L'\\') {
        int separators = 0;
        for (first = 2; m_pPath[first] && separators < 2; ++first)
            if (m_pPath[first] == L'\\')
                ++separators;
    } else if (m_pPath[0] && m_pPath[1] == L':') {
        first = m_pPath[2] == L'\\' ? 3 : 2;
    }
    size_t length = ::wcslen(m_pPath);
    for (size_t end = first; end <= length; ++end) {
        if (end < length && m_pPath[end] != L'\\')
            continue;
        if (end == first || m_pPath[end - 1] == L'\\')
            continue;  // no name before this backslash
        wchar_t kept = m_pPath[end];
        m_pPath[end] = L'\0';
        bool made = ::CreateDirectoryW(m_pPath, NULL) != FALSE;
        // Already there; or refused, as an existing folder can be to a user who may not write
        // in its parent.
        if (!made && !IsFolder(m_pPath)) {
            // The folders made so far end at the parent: they go again from there.
            wchar_t* parent = ::wcsrchr(m_pPath, L'\\');
            if (parent)
                *parent = L'\0';
            return false;
        }
        m_pPath[end] = kept;
        if (made)
            ++m_nMade;
    }
    return true;
}

void TypedFolder::RemoveMadeFolders() {
    for (; m_nMade > 0; --m_nMade) {
        if (!::RemoveDirectoryW(m_pPath))
            break;  // no longer empty: it and the folders around it stay
        wchar_t* last = ::wcsrchr(m_pPath, L'\\');
        if (!last)
            break;
        *last = L'\0';
    }
    m_nMade = 0;
}
