#pragma once
// Paths compared without regard to case, as the file system compares names, looked up in a
// sorted index: the unions of long file lists stay one pass each.
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

class PathSet {
public:
    // Refers to the strings of paths, which must outlive the set.
    explicit PathSet(const CList<CString>& paths);
    ~PathSet();
    PathSet(const PathSet&) = delete;
    PathSet& operator=(const PathSet&) = delete;

    bool Contains(const char* path) const;
    // Appends each path of the set once, letter case aside, in sorted order.
    void AppendDistinct(CList<CString>& paths) const;

private:
    const char** m_pPaths;  // sorted
    int m_nCount;
};
