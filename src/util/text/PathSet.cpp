#include "PathSet.h"
#include <stdlib.h>
#include "FileNameCompare.h"

static int CompareEntries(const void* a, const void* b) {
    return CompareFileNames(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

PathSet::PathSet(const CList<CString>& paths) : m_pPaths(nullptr), m_nCount(0) {
    if (paths.IsEmpty())
        return;
    m_pPaths = static_cast<const char**>(malloc(sizeof(const char*) * paths.GetCount()));
    if (!m_pPaths)
        return;
    for (POSITION pos = paths.GetHeadPosition(); pos;)
        m_pPaths[m_nCount++] = paths.GetNext(pos);
    qsort(m_pPaths, m_nCount, sizeof(const char*), CompareEntries);
}

PathSet::~PathSet() { free(m_pPaths); }

bool PathSet::Contains(const char* path) const {
    return m_nCount && bsearch(&path, m_pPaths, m_nCount, sizeof(const char*), CompareEntries);
}

void PathSet::AppendDistinct(CList<CString>& paths) const {
    for (int i = 0; i < m_nCount; ++i)
        if (i == 0 || CompareFileNames(m_pPaths[i - 1], m_pPaths[i]) != 0)
            paths.AddTail(m_pPaths[i]);
}
