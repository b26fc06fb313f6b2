#include "OwnedFolder.h"
#include <string.h>
#include "../text/FileNameCompare.h"
#include "HandleDeletion.h"
#include "../system/Scoped.h"
#include "../text/Text.h"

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

OwnedFolder::OwnedFolder(const char* folder) : m_path(folder) { RealLocation(folder, m_final); }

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
    if (!StartsWithFileName(path, m_path))
        return true;
    CString folder = UpToLast(path, '\\');
    if (folder.GetLength() == m_path.GetLength())
        return false;  // the install folder itself, wherever links above it lead
    bool outside;
    if (m_outside.Find(folder, outside))
        return outside;
    // A folder that is not there holds nothing to delete.
    WidePath final;
    if (m_final.Length() > 0 && RealLocation(folder, final))
        outside = !final.IsAtOrBelow(m_final);
    else
        outside = LinkOnTheWay(m_path, path);
    m_outside.Add(folder, outside);
    return outside;
}

bool OwnedFolder::HoldsHandle(HANDLE file, const char* path) const {
    WidePath final;
    if (m_final.Length() > 0 && FinalPathOf(file, final))
        return final.IsAtOrBelow(m_final) && final.Length() > m_final.Length();
    return !LeadsOutside(path);
}

OwnedFolder::Removal OwnedFolder::RemoveFile(const char* path, DWORD& error) const {
    error = ERROR_SUCCESS;
    if (m_final.Length() == 0 || !CanDeleteThroughHandle())
        return kUnchecked;
    ScopedHandle file(OpenForDeletion(path));
    if (!file.IsValid()) {
        error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kRemoved : kRefused;
    }
    if (!HoldsHandle(file, path))
        return kOutside;
    if (DeleteThroughHandle(file))
        return kRemoved;
    error = ::GetLastError();
    return kRefused;
}
