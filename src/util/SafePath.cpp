#include "SafePath.h"
#include "Text.h"
#include <string.h>

static bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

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

bool IsPlainName(const char* name) {
    bool onlyDotsAndBlanks = true;
    for (const char* p = name; *p; p = NextChar(p)) {
        if (IsSeparator(*p) || *p == ':')
            return false;
        if (*p != '.' && *p != ' ')
            onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

// Fewer bytes than MAX_PATH are fewer characters too: only a long path is counted.
bool FitsMaxPath(const char* path) { return strlen(path) < MAX_PATH || CharCount(path) < MAX_PATH; }
