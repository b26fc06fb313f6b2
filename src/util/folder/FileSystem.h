#pragma once
#include <windows.h>
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

// True when path names an existing entry that is not a directory (wildcards: the first match).
bool FileExists(const char* path);
// The size of the file at path; 0 when there is none (or a folder is there).
ULONGLONG FileSize(const char* path);
// Creates every directory along path; true when all of them exist afterwards. A path of
// MAX_PATH characters or more creates nothing and fails. created (when given) gets each
// folder this call made, outermost first.
bool CreateDirectoryChain(const char* path, CList<CString>* created = nullptr);
// The folder as a full path; a relative form ("App", "C:App", ".\App") is taken against
// currentFolder (when not empty). False when it has none or it would not fit MAX_PATH.
bool FullFolderPath(const char* folder, const char* currentFolder, CString& full);
// True when both paths name one existing file (same volume and file index), whatever their spelling.
bool IsSameFile(const char* first, const char* second);
// True when both paths name the same existing folder, whatever their spelling (letter case,
// short names, a trailing backslash); paths equal as text count as the same folder.
bool IsSameFolder(const char* first, const char* second);
// True when both files can be read whole and hold the same bytes.
bool HasSameContent(const char* first, const char* second);
