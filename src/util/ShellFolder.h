#pragma once
#include "../framework/AfxString.h"

// The file-system path of a special folder with a trailing backslash.
// False when the shell has no such folder or it yields no path; path is then untouched.
bool GetSpecialFolder(int csidl, CString& path);
