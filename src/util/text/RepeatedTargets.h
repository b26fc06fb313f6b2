#pragma once
// [Files] entries that name one file of the install folder. Windows takes names without regard
// to letter case and either slash as a separator, so "Docs/Guide.txt" and "docs\GUIDE.TXT" are
// one file; a second copy to it would put the first aside over the earlier version's file.
// The first entry whose source the package holds places the file; the rest are passed over.
// The setup program and its settings file are the uninstaller: an entry naming either is
// always passed over, and the program's own copies take that place.
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

// A relative path as Windows resolves it: '/' as '\', runs of separators as one, no "."
// components. Letter case is kept.
CString NormalizedRelativePath(const char* path);

class RepeatedTargets {
public:
    // programName and settingsName: the names the install gives its own two copies.
    RepeatedTargets(const CList<CString>& fileList, const char* programName, const char* settingsName);
    ~RepeatedTargets();
    RepeatedTargets(const RepeatedTargets&) = delete;
    RepeatedTargets& operator=(const RepeatedTargets&) = delete;

    // The entry names the setup program or its settings file.
    bool IsOwnFile(int index) const { return m_pFirst && m_pFirst[index] == kOwnFile; }
    // Another entry names the same file.
    bool IsRepeated(int index) const { return m_pShared && m_pShared[index]; }
    // The first entry that names the same file as entry index (index itself when it is the first).
    int FirstNaming(int index) const { return m_pFirst ? m_pFirst[index] : index; }
    // The install's bookkeeping: entry index may place its file unless an earlier entry has.
    bool MayPlace(int index) const;
    void Placed(int index);

    static const int kOwnFile = -1;

private:
    int* m_pFirst;      // per entry: the first entry naming its file, or kOwnFile
    bool* m_pShared;    // per entry: another entry names its file
    bool* m_pPlaced;    // per first entry: its file is placed
};
