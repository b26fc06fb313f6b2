#pragma once
// Yes-or-no answers about names (folders, pairs of folders), each asked of the system once and
// then looked up: the lists of an install or an uninstall name the same few folders thousands of
// times, in any order. Names compare as the file system compares them.
#include "../../framework/AfxString.h"

class NameVerdicts {
public:
    NameVerdicts() : m_pVerdicts(nullptr), m_nCount(0), m_nCapacity(0) {}
    ~NameVerdicts() { delete[] m_pVerdicts; }
    NameVerdicts(const NameVerdicts&) = delete;
    NameVerdicts& operator=(const NameVerdicts&) = delete;

    // The answer stored for name; false when none is.
    bool Find(const char* name, bool& verdict) const;
    // Stores the answer for name, in place of one stored before.
    void Add(const char* name, bool verdict);

private:
    struct Verdict {
        CString name;
        bool verdict;
    };
    // The place of name among the verdicts (sorted by name); found tells whether it is there.
    int Place(const char* name, bool& found) const;

    Verdict* m_pVerdicts;
    int m_nCount;
    int m_nCapacity;
};
