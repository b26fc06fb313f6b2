#pragma once
// What the install and the uninstall both derive from the [Files] entries.
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

// The source part of the first entry: the main program. Empty without entries.
CString MainProgramSource(const CList<CString>& fileList);
// The name earlier versions gave the Send To shortcut: the main program's name with "lnk"
// in place of its extension.
CString OldSendToName(const CList<CString>& fileList);
// Settings-type files are installed under their source name and never replace a copy.
bool IsSettingsTypeFile(const char* sourcePart);
// Where an entry's file lands in the install folder: its target part, or its source part
// for a settings-type file.
CString InstalledPart(const CString& sourcePart, const CString& targetPart);
// The main program as installed: the installed part of the first entry. Empty without entries.
CString MainProgramInstalledPart(const CList<CString>& fileList);
