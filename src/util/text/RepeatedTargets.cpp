#include "RepeatedTargets.h"
#include <stdlib.h>
#include "FileEntries.h"
#include "FileNameCompare.h"
#include "Text.h"

CString NormalizedRelativePath(const char* path) {
    CString normalized;
    const char* p = path;
    while (*p) {
        while (*p == '\\' || *p == '/')
            ++p;
        const char* start = p;
        while (*p && *p != '\\' && *p != '/')
            p = NextChar(p);
        int length = static_cast<int>(p - start);
        if (length == 0 || (length == 1 && *start == '.'))
            continue;
        if (!normalized.IsEmpty())
            normalized += '\\';
        normalized += CString(start, length);
    }
    return normalized;
}

namespace {

struct NamedEntry {
    const char* name;
    int index;
};

// By name, then by place in the list, so that the first of equal names comes first.
int CompareEntries(const void* a, const void* b) {
    const NamedEntry& left = *static_cast<const NamedEntry*>(a);
    const NamedEntry& right = *static_cast<const NamedEntry*>(b);
    int order = CompareFileNames(left.name, right.name);
    return order != 0 ? order : left.index - right.index;
}

}  // namespace

RepeatedTargets::RepeatedTargets(const CList<CString>& fileList, const char* programName, const char* settingsName)
    : m_pFirst(nullptr), m_pShared(nullptr), m_pPlaced(nullptr) {
    int count = fileList.GetCount();
    if (count == 0)
        return;
    CString* names = new CString[count];
    NamedEntry* sorted = new NamedEntry[count];
    m_pFirst = new int[count];
    m_pShared = new bool[count];
    m_pPlaced = new bool[count];
    CString ownProgram = NormalizedRelativePath(programName), ownSettings = NormalizedRelativePath(settingsName);
    int index = 0;
    for (POSITION pos = fileList.GetHeadPosition(); pos; ++index) {
        CString source, target;
        SplitFileEntry(fileList.GetNext(pos), source, target);
        names[index] = NormalizedRelativePath(InstalledPart(source, target));
        sorted[index] = NamedEntry{names[index], index};
        m_pShared[index] = m_pPlaced[index] = false;
    }
    qsort(sorted, count, sizeof(NamedEntry), CompareEntries);
    for (int at = 0; at < count;) {
        int end = at + 1;
        while (end < count && SameFileName(sorted[at].name, sorted[end].name))
            ++end;
        bool own = SameFileName(sorted[at].name, ownProgram) || SameFileName(sorted[at].name, ownSettings);
        for (int member = at; member < end; ++member) {
            m_pFirst[sorted[member].index] = own ? kOwnFile : sorted[at].index;
            m_pShared[sorted[member].index] = end - at > 1;
        }
        at = end;
    }
    delete[] sorted;
    delete[] names;
}

RepeatedTargets::~RepeatedTargets() {
    delete[] m_pFirst;
    delete[] m_pShared;
    delete[] m_pPlaced;
}

bool RepeatedTargets::MayPlace(int index) const {
    if (IsOwnFile(index))
        return false;
    return !IsRepeated(index) || !m_pPlaced[m_pFirst[index]];
}

void RepeatedTargets::Placed(int index) {
    if (IsRepeated(index) && !IsOwnFile(index))
        m_pPlaced[m_pFirst[index]] = true;
}
