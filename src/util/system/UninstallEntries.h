#pragma once
// The entries of the list of installed programs, as this program's registry view shows them.
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

// Appends the names of the entries whose stored command names the program at programPath,
// quoted or not, in any letter case or spelling of its folder.
void FindUninstallEntriesNaming(const char* programPath, CList<CString>& names);
