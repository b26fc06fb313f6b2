#pragma once
// Removal of a folder with everything in it, by the program's own walk.
//
// The program runs with administrator rights, and some folders it removes can be written by
// a user who has none (the per-user Start menu, a folder outside Program Files). A link there
// (a junction, a symbolic link, a mount point) must never lead the removal to what it points
// to: a link is never entered, only the link itself goes, and where the system cannot remove
// it as a link it stays.

// Removes the folder at path with everything in it, silently and for good; read-only files and
// names outside the code page go too. A path that is itself a link loses only the link. True
// when the folder is gone afterwards; false when it did not exist, when something in it could
// not be removed (what could, went), or for a path of MAX_PATH characters or more.
bool DeleteFolderTree(const char* path);
