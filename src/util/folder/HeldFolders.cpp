#include "HeldFolders.h"
#include <string.h>
#include "../text/FileNameCompare.h"
#include "../text/Text.h"
#include "../text/WidePath.h"
#include "HandleRename.h"

HeldFolders::~HeldFolders() {
    for (int i = 0; i < m_nCount; ++i)
        if (m_pHeld[i].handle)
            ::CloseHandle(m_pHeld[i].handle);
    delete[] m_pHeld;
}

int HeldFolders::Place(const char* name, bool& found) const {
    int low = 0, high = m_nCount;
    while (low < high) {
        int middle = (low + high) / 2;
        int order = CompareFileNames(m_pHeld[middle].name, name);
        if (order == 0) {
            found = true;
            return middle;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    found = false;
    return low;
}

void HeldFolders::Insert(const char* name, HANDLE handle) {
    bool found;
    int at = Place(name, found);
    if (m_nCount == m_nCapacity) {
        int capacity = m_nCapacity ? m_nCapacity * 2 : 8;
        Held* grown = new Held[capacity];
        for (int i = 0; i < m_nCount; ++i)
            grown[i] = m_pHeld[i];
        delete[] m_pHeld;
        m_pHeld = grown;
        m_nCapacity = capacity;
    }
    for (int i = m_nCount; i > at; --i)
        m_pHeld[i] = m_pHeld[i - 1];
    m_pHeld[at].name = name;
    m_pHeld[at].handle = handle;
    ++m_nCount;
}

// A subfolder really lies inside the install folder: no link itself, its real location below the
// install folder's. Where the system cannot tell real locations (Windows XP), no folder on the way
// may be a link.
static bool LiesInside(HANDLE held, const OwnedFolder& owned, const char* folder) {
    DWORD attributes = AttributesOfHandle(held);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    WidePath final;
    if (owned.Final().Length() > 0 && FinalPathOf(held, final))
        return final.IsAtOrBelow(owned.Final()) && final.Length() > owned.Final().Length();
    return !LinkOnTheWay(owned.Path(), CString(folder) + "x");
}

bool HeldFolders::Check(const char* folder, HANDLE* handle) {
    if (handle)
        *handle = NULL;
    const CString& root = m_owned.Path();
    if (!StartsWithFileName(folder, root) || folder[strlen(folder) - 1] != '\\')
        return false;
    bool found;
    int at = Place(folder, found);
    if (found) {
        if (handle)
            *handle = m_pHeld[at].handle;
        return m_pHeld[at].handle != NULL;
    }
    bool isRoot = strlen(folder) == static_cast<size_t>(root.GetLength());
    if (!isRoot && !Check(UpToLast(CString(folder).Left(static_cast<int>(strlen(folder)) - 1), '\\'))) {
        Insert(folder, NULL);
        return false;
    }
    WidePath wide;
    if (!wide.SetFull(CString(folder).Left(static_cast<int>(strlen(folder)) - 1)))
        return false;
    // Held without sharing deletion: it can be neither renamed nor removed while held. The
    // system counts the sharing only of a handle with data access, so it may list the folder.
    // Subfolders are opened as themselves, the install folder as its links above it lead.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (isRoot ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE held = ::CreateFileW(wide, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                NULL, OPEN_EXISTING, flags, NULL);
    if (held == INVALID_HANDLE_VALUE) {
        DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if (!isRoot && !LiesInside(held, m_owned, folder)) {
        ::CloseHandle(held);
        held = NULL;
    }
    Insert(folder, held);
    if (handle)
        *handle = held;
    return held != NULL;
}

void HeldFolders::Release(const char* folder) {
    bool found;
    int at = Place(folder, found);
    if (!found)
        return;
    if (m_pHeld[at].handle)
        ::CloseHandle(m_pHeld[at].handle);
    for (int i = at; i + 1 < m_nCount; ++i)
        m_pHeld[i] = m_pHeld[i + 1];
    --m_nCount;
}
