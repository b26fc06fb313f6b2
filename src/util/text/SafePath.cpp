#include "SafePath.h"
#include "Text.h"
#include <string.h>
#include "../../framework/AfxString.h"

static bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// The characters Windows refuses in a file name: the separators, the wildcards, ':', '"', '<',
// '>', '|' and the control characters. p is at the start of a character: the trail byte of a
// double-byte character may be a backslash or '|' and is never looked at alone.
static bool IsRefusedInName(const char* p) {
    BYTE byte = static_cast<BYTE>(*p);
    return byte < 0x20 || (byte < 0x80 && strchr("<>:\"/\\|?*", *p));
}

bool IsContainedRelativePath(const char* path) {
    if (!path[0] || IsSeparator(path[0]))
        return false;
    if (FindFirstChar(path, ':') != kNotFound)
        return false;  // a drive prefix, or a stream name that could open another file
    const char* component = path;
    for (const char* p = path;; p = NextChar(p)) {
        if (*p && !IsSeparator(*p))
            continue;
        if (p - component == 2 && component[0] == '.' && component[1] == '.')
            return false;
        if (!*p)
            return true;
        component = p + 1;
    }
}

// The names Windows gives to devices in every folder, whatever the extension after them.
static bool IsDeviceName(const char* component, const char* end) {
    const char* stem = component;
    while (stem < end && *stem != '.')
        ++stem;
    while (stem > component && stem[-1] == ' ')
        --stem;
    int length = static_cast<int>(stem - component);
    CString name(component, length);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices)
        if (name.CompareNoCase(device) == 0)
            return true;
    return length == 4 && name[3] >= '0' && name[3] <= '9' &&
           (name.Left(3).CompareNoCase("COM") == 0 || name.Left(3).CompareNoCase("LPT") == 0);
}

static bool IsOrdinaryComponent(const char* component, const char* end) {
    if (end - component == 1 && component[0] == '.')
        return true;
    bool onlyDotsAndBlanks = true;
    for (const char* p = component; p < end; p = NextChar(p)) {
        if (IsRefusedInName(p))
            return false;
        if (*p != '.' && *p != ' ')
            onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks && !IsDeviceName(component, end);
}

bool IsOrdinaryRelativePath(const char* path) {
    if (!IsContainedRelativePath(path))
        return false;
    const char* component = path;
    for (const char* p = path;; p = NextChar(p)) {
        if (*p && !IsSeparator(*p))
            continue;
        // Runs of separators are one, as Windows reads them.
        if (p > component && !IsOrdinaryComponent(component, p))
            return false;
        if (!*p)
            return true;
        component = p + 1;
    }
}

bool IsSingleName(const char* name) {
    // Windows drops the dots and blanks at the end of a name, so a name made of nothing
    // else ("", ".", "..", "...", " ") names the folder itself or the one above.
    bool onlyDotsAndBlanks = true;
    for (const char* p = name; *p; p = NextChar(p)) {
        if (IsSeparator(*p) || *p == '*' || *p == '?')
            return false;
        if (*p != '.' && *p != ' ')
            onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

static int CharCount(const char* text) {
    int count = 0;
    for (const char* p = text; *p; p = NextChar(p))
        ++count;
    return count;
}

bool IsRegistryKeyName(const char* name) {
    if (!name[0] || FindFirstChar(name, '\\') != kNotFound)
        return false;
    if (lstrcmpA(name, ".") == 0 || lstrcmpA(name, "..") == 0)
        return false;
    return CharCount(name) <= 255;
}

const char* FindRefusedInName(const char* name) {
    for (const char* p = name; *p; p = NextChar(p))
        if (IsRefusedInName(p))
            return p;
    return nullptr;
}

// Windows drops the dots and blanks at the end of a name: "", ".", ".." and " " name no folder of their own.
static bool IsOnlyDotsAndBlanks(const char* name) {
    for (const char* p = name; *p; p = NextChar(p))
        if (*p != '.' && *p != ' ')
            return false;
    return true;
}

bool IsPlainName(const char* name) { return !FindRefusedInName(name) && !IsOnlyDotsAndBlanks(name); }

// Fewer bytes than MAX_PATH are fewer characters too: only a long path is counted.
bool FitsMaxPath(const char* path) { return strlen(path) < MAX_PATH || CharCount(path) < MAX_PATH; }
