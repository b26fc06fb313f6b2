#pragma once
#include <windows.h>

// True when path names an existing entry that is not a directory (wildcards: the first match).
bool FileExists(const char* path);
// Creates every directory along path; true when all of them exist afterwards.
bool CreateDirectoryChain(const char* path);
// Removes a folder with everything in it, silently and for good.
bool DeleteFolderTree(HWND owner, const char* path);
// True when both paths name one existing file (same volume and file index), whatever their spelling.
bool IsSameFile(const char* first, const char* second);
