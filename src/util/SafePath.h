#pragma once
// Rules that keep names and paths from the settings file inside the folders they belong to.

// A relative path that stays inside its folder: not empty, no drive or UNC prefix,
// no leading backslash or slash, no ".." component.
bool IsContainedRelativePath(const char* path);
// One path component that names something inside its folder: no backslash or slash, no
// wildcard, not made only of dots and blanks ("", ".", "..", "...", " ").
bool IsSingleName(const char* name);
