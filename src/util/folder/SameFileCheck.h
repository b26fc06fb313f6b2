#pragma once
// Whether a file of a long list is the one at another path: an install run from its own install
// folder finds its sources at their targets. A file's identity is dear under Wine (the volume's
// serial number with it: about 0.7 ms a file under Wine 8, twice a pair), so each pair of
// folders is compared once by identity and their files by name: one folder and one name are one
// file. Only where the names differ within one folder (a short name for a long one) are the two
// files' own identities asked. Two names of one file in different folders (a hard link) count as
// two files: copying one over the other loses nothing.
#include "../text/NameVerdicts.h"

class SameFileCheck {
public:
    // first and second are full paths of files.
    bool IsSameFile(const char* first, const char* second);

private:
    NameVerdicts m_sameFolders;  // by "first folder|second folder"; '|' is in no path
};
