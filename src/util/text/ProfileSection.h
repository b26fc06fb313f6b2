#pragma once
// One section of a file of the settings file's form read in a single call. Reading a long
// [Files] list key by key costs a pass over the whole file per key; the values are the same as
// CWinApp::GetProfileString gives them.
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

class ProfileSection {
public:
    ProfileSection(const char* file, const char* section);
    ~ProfileSection();
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

    // The value of key (the first one when repeated), or the empty text.
    CString Get(const char* key) const;

    struct Line {
        const char* key;
        int keyLength;
        const char* value;
    };

private:
    char* m_pBuffer;  // "key=value\0key=value\0\0"
    Line* m_pLines;   // sorted by key, then by position
    int m_nLines;
};

// The list sections and the word their keys are numbered after: File0, File1, ... and Item0, ...
extern const char kFilesSection[];
extern const char kFilesKeyWord[];
extern const char kGroupSection[];
extern const char kGroupKeyWord[];
// The key of a list's entry index: "File0", "Item3". A list ends at its first missing or empty key.
CString ListKey(const char* word, int index);
const int kListKeySize = 32;
// The same key written into key, which holds kListKeySize bytes: no allocation for long lists.
void FormatListKey(char* key, const char* word, int index);
// Appends the list "<word>0", "<word>1", ... of section in file, up to the first missing or
// empty key; returns its length.
int ReadProfileList(const char* file, const char* section, const char* word, CList<CString>& list);
