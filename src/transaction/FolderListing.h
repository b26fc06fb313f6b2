#pragma once
// The names in the folders that a run's targets lie in, read once a folder: what exists before
// the run, with its attributes, and which folders do not exist yet.
#include <windows.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

class FolderListing {
public:
    explicit FolderListing(const CString& root) : m_root(root), m_pIndex(nullptr), m_nCount(0) {}
    ~FolderListing() { delete[] m_pIndex; }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // Lists sub (relative, ending with a backslash, or empty) once; false when it does not exist.
    bool List(const CString& sub);
    // The attributes of relative before the run; INVALID_FILE_ATTRIBUTES when it is not there.
    DWORD Attributes(const char* relative);

private:
    struct Entry {
        CString name;
        DWORD attributes;
    };
    static int CompareEntries(const void* a, const void* b);
    CString m_root;
    CList<CString> m_listed;
    CList<CString> m_missing;
    CList<Entry> m_entries;
    const Entry** m_pIndex;
    int m_nCount;
};
