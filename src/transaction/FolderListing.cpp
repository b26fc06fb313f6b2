#include "FolderListing.h"
#include <stdlib.h>
#include <string.h>
#include "../util/text/FileNameCompare.h"
#include "../util/system/Scoped.h"

bool FolderListing::List(const CString& sub) {
    for (POSITION pos = m_listed.GetHeadPosition(); pos;)
        if (SameFileName(m_listed.GetNext(pos), sub))
            return true;
    for (POSITION pos = m_missing.GetHeadPosition(); pos;)
        if (SameFileName(m_missing.GetNext(pos), sub))
            return false;
    WIN32_FIND_DATAA found;
    ScopedFindHandle find(::FindFirstFileA(m_root + sub + "*", &found));
    if (!find.IsValid()) {
        DWORD error = ::GetLastError();
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_DIRECTORY) {
            m_missing.AddTail(sub);
            return false;
        }
        m_listed.AddTail(sub);
        return true;
    }
    m_listed.AddTail(sub);
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            m_entries.AddTail(Entry{sub + found.cFileName, found.dwFileAttributes});
    } while (::FindNextFileA(find, &found));
    delete[] m_pIndex;
    m_pIndex = nullptr;
    return true;
}

DWORD FolderListing::Attributes(const char* relative) {
    if (!m_pIndex) {
        m_nCount = m_entries.GetCount();
        m_pIndex = new const Entry*[m_nCount ? m_nCount : 1];
        int i = 0;
        for (POSITION pos = m_entries.GetHeadPosition(); pos;)
            m_pIndex[i++] = &m_entries.GetNext(pos);
        qsort(m_pIndex, m_nCount, sizeof(const Entry*), CompareEntries);
    }
    Entry key{relative, 0};
    const Entry* pKey = &key;
    const Entry** found =
        static_cast<const Entry**>(bsearch(&pKey, m_pIndex, m_nCount, sizeof(const Entry*), CompareEntries));
    return found ? (*found)->attributes : INVALID_FILE_ATTRIBUTES;
}

int FolderListing::CompareEntries(const void* a, const void* b) {
    return CompareFileNames((*static_cast<const Entry* const*>(a))->name, (*static_cast<const Entry* const*>(b))->name);
}
