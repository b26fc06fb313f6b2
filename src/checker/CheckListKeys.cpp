#include "CheckListKeys.h"
#include <stdlib.h>
#include <wchar.h>
#include "../util/text/ProfileSection.h"

// The index of a list key ("File12" with word "File" is 12), or -1 for any other name: the
// program forms its keys without leading zeros or signs.
static int ListIndex(const char* name, const char* word) {
    int length = lstrlenA(word);
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name, length, word, length) != CSTR_EQUAL)
        return -1;
    const char* digits = name + length;
    if (!digits[0] || (digits[0] == '0' && digits[1]))
        return -1;
    long index = 0;
    for (const char* p = digits; *p; ++p) {
        if (*p < '0' || *p > '9' || index > 100000000)
            return -1;
        index = index * 10 + (*p - '0');
    }
    return static_cast<int>(index);
}

void CheckListKeys(const SettingsFile& settings, const char* section, const char* word, int count,
                   CheckReport& report) {
    CString end = ListKey(word, count);
    report.Line("[" + CString(section) + "] ends at " + end + ", the first missing or empty key");
    CList<CString> names;
    settings.KeyNames(section, names);
    CList<CString> seen;
    bool endPresent = false;
    int pastGap = 0, lowest = 0, highest = 0;
    for (POSITION at = names.GetHeadPosition(); at;) {
        const CString& name = names.GetNext(at);
        bool repeated = false;
        for (POSITION pos = seen.GetHeadPosition(); pos && !repeated;)
            repeated = seen.GetNext(pos).CompareNoCase(name) == 0;
        seen.AddTail(name);
        if (repeated) {
            report.Problem("[" + CString(section) + "] " + name + " is repeated; only its first value is read");
            continue;
        }
        if (end.CompareNoCase(name) == 0) {
            endPresent = true;  // present but empty: it ends the list
            continue;
        }
        int index = ListIndex(name, word);
        if (index >= 0 && index < count)
            continue;
        if (index > count) {
            lowest = pastGap ? (index < lowest ? index : lowest) : index;
            highest = pastGap ? (index > highest ? index : highest) : index;
            ++pastGap;
            continue;
        }
        report.Problem("[" + CString(section) + "] " + name + " is never read: the list ends at " + end);
    }
    if (!pastGap)
        return;
    // One gap is one mistake, however many keys follow it.
    wchar_t text[256];
    const wchar_t* why = endPresent ? L"is empty" : L"is missing";
    wchar_t wideWord[32];
    ::MultiByteToWideChar(CP_ACP, 0, word, -1, wideWord, 32);
    wideWord[31] = L'\0';
    if (pastGap == 1)
        _snwprintf(text, 256, L"[%hs] %ls%d %ls: %ls%d is never read", section, wideWord, count, why, wideWord, lowest);
    else if (highest - lowest + 1 == pastGap)
        _snwprintf(text, 256, L"[%hs] %ls%d %ls: %ls%d\u2013%ls%d are never read", section, wideWord, count, why,
                   wideWord, lowest, wideWord, highest);
    else
        _snwprintf(text, 256, L"[%hs] %ls%d %ls: %d keys from %ls%d to %ls%d are never read", section, wideWord, count,
                   why, pastGap, wideWord, lowest, wideWord, highest);
    text[255] = L'\0';
    report.ProblemWide(text);
}
