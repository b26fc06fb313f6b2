#pragma once
// File names compared as the file system compares them. Windows folds every letter, not only
// A to Z: "übersicht.txt" and "Übersicht.txt", "σ" and "Σ", "ａ" and "Ａ" name one file, while
// "ß" and "SS" name two. A name is taken in its wide form (the code page's characters, a
// double-byte character whole, never its trail byte as a letter), each unit folded by the
// system's upper-case table, and compared unit by unit. '/' and '\' differ here: callers that
// take both as separators normalise first (NormalizedRelativePath).
//
// The order is total and the same for every pair, so it sorts for qsort and bsearch. Names made
// of the code page's single-byte characters (every name in most code pages, the ASCII ones in
// the double-byte pages) are compared from a table of the bytes, built once with the same
// folding; only what follows a double-byte character is converted.
#include <windows.h>

// <0, 0 or >0 as a sorts before, with or after b.
int CompareFileNames(const char* a, const char* b);
// The same over lengths in bytes (-1: up to the terminating NUL).
int CompareFileNames(const char* a, int aLength, const char* b, int bLength);
inline bool SameFileName(const char* a, const char* b) { return CompareFileNames(a, b) == 0; }
// True when path begins with prefix as a name (a folder with its backslash): the first
// strlen(prefix) bytes of path are a whole number of its characters and name the same.
bool StartsWithFileName(const char* path, const char* prefix);
// True when name ends with suffix (".~old"), letter case aside, at a character boundary.
bool EndsWithFileName(const char* name, const char* suffix);

// Wide names, lengths in units.
int CompareWideFileNames(const wchar_t* a, int aLength, const wchar_t* b, int bLength);

// The two ways the system folds: its ordinal comparison (CompareStringOrdinal, Windows Vista
// and later) and, before it, its upper-case table (LCMapStringW without linguistic casing).
// CompareWideFileNames takes the first where the system has it; both are here so that they
// can be held against each other.
enum NameFolding { kSystemOrdinal, kUpperCaseTable };
bool HasSystemOrdinal();
int CompareWideFileNames(const wchar_t* a, int aLength, const wchar_t* b, int bLength, NameFolding folding);
