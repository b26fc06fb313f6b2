#pragma once
// Rules that keep names and paths from the settings file inside the folders they belong to.
// The install writes a name only where the uninstall would remove it, so both sides use
// the same rule for each kind of name.

// A relative path that stays inside its folder: not empty, no drive or UNC prefix,
// no leading backslash or slash, no ".." component.
bool IsContainedRelativePath(const char* path);
// A relative path as this program itself writes one into its folder: contained (above), and
// each part an ordinary name: not only dots and blanks (a lone "." aside), no character that
// Windows refuses in a name or reads as a wildcard, no device name ("CON", "NUL.txt", "COM1").
bool IsOrdinaryRelativePath(const char* path);
// One path component that names something inside its folder: no backslash or slash, no
// wildcard, not made only of dots and blanks ("", ".", "..", "...", " ").
bool IsSingleName(const char* name);
// One registry key name: not empty, no backslash, not "." or "..", at most 255 characters.
bool IsRegistryKeyName(const char* name);
// The first character of name that Windows refuses in a file name (< > : " / \ | ? * and the
// control characters 1 to 31), found character by character; null when there is none.
const char* FindRefusedInName(const char* name);
// A name that is both one folder and one key name: no character Windows refuses in a file name
// (so no drive or network prefix either), not made only of dots and blanks. AppTitle and Vender
// must be such names.
bool IsPlainName(const char* name);
// A path that the system's ANSI functions take whole: shorter than MAX_PATH characters.
bool FitsMaxPath(const char* path);
