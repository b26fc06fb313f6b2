#pragma once
#include "../../framework/AfxString.h"

// The file-system path of a special folder with a trailing backslash, spelled so that the
// ANSI calls find it (see SystemPath.h). False when the shell has no such folder or no usable
// spelling of it; path is then untouched, and unusable (when given) gets the folder's name as
// far as the code page spells it, or stays empty when there is no such folder.
bool GetSpecialFolder(int csidl, CString& path, CString* unusable = nullptr);
