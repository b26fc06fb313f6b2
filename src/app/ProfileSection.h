#pragma once
// One section of the settings file read in a single call. Reading a long [Files] list key by
// key costs a pass over the whole file per key; the values are the same as
// CWinApp::GetProfileString gives them.
#include "../framework/AfxWinApp.h"

class ProfileSection {
public:
    ProfileSection(const CWinApp& app, const char* section);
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
