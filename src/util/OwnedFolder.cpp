#include "OwnedFolder.h"
#include <string.h>
#include "Scoped.h"
#include "Text.h"

// Opens what path names wherever links lead; no access is asked for, so nothing is locked.
static HANDLE OpenWherever(const wchar_t* path) {
    return ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, NULL);
}

static bool RealLocation(const char* path, WidePath& final) {
    WidePath wide;
    if (!wide.SetFull(path))
        return false;
    ScopedHandle opened(OpenWherever(wide));
    return opened.IsValid() && FinalPathOf(opened, final);
}

OwnedFolder::OwnedFolder(const char* folder) : m_path(folder), m_lastOutside(false) { RealLocation(folder, m_final); }

static bool StartsWithNoCase(const char* text, const char* start) {
    int length = static_cast<int>(strlen(start));
    return static_cast<int>(strlen(text)) >= length &&
           ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, text, length, start, length) == CSTR_EQUAL;
}

bool LinkOnTheWay(const char* folder, const char* path) {
    CString inner(path);
    int start = static_cast<int>(strlen(folder));
    for (const char* p = static_cast<const char*>(inner) + start; *p; p = NextChar(p)) {
        if (*p != '\\')
            continue;
        DWORD attributes = ::GetFileAttributesA(inner.Left(static_cast<int>(p - inner)));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
    }
    return false;
}

bool OwnedFolder::LeadsOutside(const char* path) const {
    if (!StartsWithNoCase(path, m_path))
        return true;
    CString folder = UpToLast(path, '\\');
    if (folder.GetLength() == m_path.GetLength())
        return false;  // the install folder itself, wherever links above it lead
    if (folder == m_lastFolder)
        return m_lastOutside;
    // A folder that is not there holds nothing to delete.
    WidePath final;
    if (m_final.Length() > 0 && RealLocation(folder, final))
        m_lastOutside = !final.IsAtOrBelow(m_final);
    else
        m_lastOutside = LinkOnTheWay(m_path, path);
    m_lastFolder = folder;
    return m_lastOutside;
}
