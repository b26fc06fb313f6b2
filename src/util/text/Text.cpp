/*
 * Cuts paths, "source>target" entries and comma lists at their separators in code-page byte
 * strings. Positions are byte offsets, with kNotFound when nothing matches. EntryTarget and
 * PathFileName return pointers into the caller's text, so these last no longer than that text
 * does.
 */
#include "Text.h"
#include <string.h>
#include "FileNameCompare.h"

int FindFirstChar(const char* text, char ch) {
    for (const char* p = text; *p; p = NextChar(p))
        if (*p == ch)
            return static_cast<int>(p - text);
    return kNotFound;
}

// Scans forward and keeps the latest hit: going backward from the end, a trail byte could not be
// told from a character of its own.
int FindLastChar(const char* text, char ch) {
    int found = kNotFound;
    for (const char* p = text; *p; p = NextChar(p))
        if (*p == ch)
            found = static_cast<int>(p - text);
    return found;
}

CString UpToLast(const char* text, char ch) {
    int last = FindLastChar(text, ch);
    return last == kNotFound ? CString() : CString(text, last + 1);
}

void SplitFileEntry(const char* entry, CString& source, CString& target) {
    // Only the first '>' divides: "a>b>c" gives source "a" and target "b>c".
    int split = FindFirstChar(entry, '>');
    if (split == kNotFound) {
        source = entry;
        target = entry;
        return;
    }
    source = CString(entry, split);
    target = entry + split + 1;
}

const char* EntryTarget(const char* entry) {
    int split = FindFirstChar(entry, '>');
    return split == kNotFound ? entry : entry + split + 1;
}

CString EnsureTrailingBackslash(const char* folder) {
    CString result(folder);
    // Character-wise: a double-byte character whose second byte is 0x5C does not end a folder.
    int length = result.GetLength();
    // For "C:\" the last backslash is at 2 and the length is 3, so nothing is added. An empty
    // folder becomes "\".
    if (length == 0 || FindLastChar(result, '\\') != length - 1)
        result += '\\';
    return result;
}

bool HasExtension(const char* text, const char* ext) { return EndsWithFileName(text, ext); }

const char* PathFileName(const char* text, const char* separator) {
    const char* result = text;
    if (!separator) {
        for (const char* p = text; *p; p = NextChar(p)) {
            if (*p != '\\')
                continue;
            // A separator that ends the text starts no new tail: "a\b\" gives "b\", its closing
            // backslash kept.
            if (!p[1])
                break;
            result = p + 1;
        }
        return result;
    }
    size_t separatorLength = strlen(separator);
    if (!separatorLength)
        return text;
    for (const char* p = text; *p;) {
        if (*p == separator[0] && strncmp(p, separator, separatorLength) == 0) {
            const char* after = p + separatorLength;
            if (!*after)
                break;
            result = after;
            // With separator "::" the text "a:::b" first gives ":b", then "b" from the match one
            // byte later.
            ++p;  // overlapping occurrences count too
            continue;
        }
        p = NextChar(p);
    }
    return result;
}

static char FoldAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

int FindNoCase(const char* text, const char* pattern) {
    size_t patternLength = strlen(pattern);
    for (const char* start = text; *start; ++start) {
        size_t i = 0;
        // The test of start[i] stops the comparison at the end of text when pattern is longer than
        // what is left.
        while (i < patternLength && start[i] && FoldAsciiLetter(start[i]) == FoldAsciiLetter(pattern[i]))
            ++i;
        if (i == patternLength)
            return static_cast<int>(start - text);
    }
    return kNotFound;
}

void SplitAtCommas(const char* text, CList<CString>& items) {
    for (const char* p = text;;) {
        // Skipping the whole run of commas first means no empty item is ever added: ",a,,b," gives
        // "a" and "b".
        while (*p == ',')
            ++p;
        if (!*p)
            return;
        const char* start = p;
        while (*p && *p != ',')
            p = NextChar(p);
        items.AddTail(CString(start, static_cast<int>(p - start)));
    }
}
