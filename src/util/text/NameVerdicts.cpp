#include "NameVerdicts.h"
#include "FileNameCompare.h"

bool NameVerdicts::Find(const char* name, bool& verdict) const {
    bool found = false;
    int at = Place(name, found);
    if (found)
        verdict = m_pVerdicts[at].verdict;
    return found;
}

void NameVerdicts::Add(const char* name, bool verdict) {
    bool found = false;
    int at = Place(name, found);
    if (found) {
        m_pVerdicts[at].verdict = verdict;
        return;
    }
    if (m_nCount == m_nCapacity) {
        int capacity = m_nCapacity ? m_nCapacity * 2 : 16;
        Verdict* verdicts = new Verdict[capacity];
        for (int i = 0; i < m_nCount; ++i)
            verdicts[i] = m_pVerdicts[i];
        delete[] m_pVerdicts;
        m_pVerdicts = verdicts;
        m_nCapacity = capacity;
    }
    for (int i = m_nCount; i > at; --i)
        m_pVerdicts[i] = m_pVerdicts[i - 1];
    m_pVerdicts[at] = Verdict{name, verdict};
    ++m_nCount;
}

int NameVerdicts::Place(const char* name, bool& found) const {
    int low = 0, high = m_nCount;
    while (low < high) {
        int middle = (low + high) / 2;
        int order = CompareFileNames(m_pVerdicts[middle].name, name);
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
