#pragma once
// Rules that keep names and paths from the settings file inside the folders they belong to.

// A relative path that stays inside its folder: not empty, no drive or UNC prefix,
// no leading backslash or slash, no ".." component.
bool IsContainedRelativePath(const char* path);
// One non-empty path component: no backslash or slash, not "." or "..", no wildcard.
bool IsSingleName(const char* name);
