#pragma once
// Text and path functions over byte strings in the system's ANSI code page.
// Scans for separators step over double-byte characters through NextChar.
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

const int kNotFound = -1;

// The character after p; a lead byte and its trail byte are one character. No code page has a
// lead byte below 0x80, so ASCII text never asks the system (paths are scanned for every file,
// and the size-optimised build would otherwise call this for every byte).
__attribute__((always_inline)) inline const char* NextChar(const char* p) {
    BYTE byte = static_cast<BYTE>(*p);
    return (byte >= 0x80 && ::IsDBCSLeadByte(byte) && p[1]) ? p + 2 : p + 1;
}

int FindFirstChar(const char* text, char ch);
int FindLastChar(const char* text, char ch);
// The text up to and including the last ch; empty when there is none.
CString UpToLast(const char* text, char ch);
// Source and target of "source>target"; without '>' both are the whole entry.
void SplitFileEntry(const char* entry, CString& source, CString& target);
// The target part of an entry, within it: after its first '>', or the whole entry.
const char* EntryTarget(const char* entry);
// The folder with one backslash appended unless it already ends with one.
CString EnsureTrailingBackslash(const char* folder);
// True when text ends with ext (".ini"), letter case aside as the file system folds it.
bool HasExtension(const char* text, const char* ext);
// The tail after the last separator that is followed by something.
const char* PathFileName(const char* text, const char* separator = nullptr);
// The items of a comma-separated list: runs of commas are one separator, blanks stay.
void SplitAtCommas(const char* text, CList<CString>& items);
int FindNoCase(const char* text, const char* pattern);
