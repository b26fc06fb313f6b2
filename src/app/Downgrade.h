#pragma once
// An older package over a newer install: the install asks first (the silent run logs it), as
// the entry's "DisplayVersion" would go back and deployment tools would see the older version.
#include "../context/SetupContext.h"
#include "../util/folder/FileVersion.h"

// A "DisplayVersion" text: one to four numbers of 0-65535 separated by dots, the missing ones
// 0 ("4.0" is 4.0.0.0). False for anything else (a word, a blank, an empty text): unknown.
bool ParseVersionText(const char* text, FileVersion& version);
// <0, 0 or >0 as a is lower than, equal to or higher than b.
int CompareVersions(const FileVersion& a, const FileVersion& b);

// True when the package's main program (the first [Files] entry, in the package folder) has a
// version resource lower than the "DisplayVersion" of the product's uninstall entry; both
// texts are then given. False when either version is unknown.
bool FindDowngrade(const SetupContext& context, CString& installedVersion, CString& packageVersion);
