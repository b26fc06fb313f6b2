#include "CheckValues.h"
#include "../util/text/Text.h"

bool HasTrailingComment(const char* value) {
    for (const char* p = value;;) {
        int semicolon = FindFirstChar(p, ';');
        if (semicolon == kNotFound)
            return false;
        // A blank is a single byte, never the second byte of a double-byte character.
        if (semicolon > 0 && (p[semicolon - 1] == ' ' || p[semicolon - 1] == '\t'))
            return true;
        p += semicolon + 1;
    }
}

void CheckValue(const char* key, const char* value, CheckReport& report) {
    if (HasTrailingComment(value))
        report.Problem(CString(key) + "=" + value + ": a comment after the value is part of the value; " +
                       "put comments on lines of their own");
}
