#pragma once
// The lines of the directory list, computed without a window: the root, the folders on the
// path down to the current directory, then its subfolders in name order.
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

// The picture cells of bitmap 133, by their x in the strip.
enum DirPicture { kOpenFolderCell = 0, kCurrentFolderCell = 16, kClosedFolderCell = 32 };

// Adds the root ("C:\" or "\\server") and one line per folder on path; returns the index
// of the current directory's line (the number of folder lines under the root).
int AddPathLines(const char* path, CList<CString>& lines);
// Adds the subfolders of the current directory, without dot-names, in name order; a name
// the code page cannot spell is listed by its short name.
void AddSubfolderLines(CList<CString>& lines);

// Folder-name order: letters folded to lower case, double-byte characters compared whole.
int CompareFolderNames(const char* a, const char* b);
// Sorts names by CompareFolderNames; equal names keep their order.
void SortFolderNames(const CString** names, int count);

// Which picture line index shows when line level is the current directory.
DirPicture LinePicture(int index, int level);
// The picture's left edge relative to the item rectangle.
int LinePictureLeft(int index, int level);
// The absolute path of line last (the root line, an ancestor or the current directory),
// from the texts of lines 0 to last.
CString AncestorPath(const CList<CString>& lines);
