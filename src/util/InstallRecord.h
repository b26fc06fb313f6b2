#pragma once
// The install record: what the installs into a folder placed, kept beside the setup program's
// copy there, so that the uninstall finds it when the settings file is gone and removes what an
// earlier version placed and a later one no longer lists. It has the settings file's form:
//   [Settings]      AppTitle, Vender, Product, SendTo, Client, UninstMessage (when not empty)
//   [Capabilities]  UrlAssociations, ProgId
//                   as the latest install read them: the names the uninstall removes by
//   [Files]         File0, File1, ...: every file any install placed, each once, as
//                   "source>target" or, where the two are the same, "target"; the latest
//                   install's own entries first, its main program first of all
// Targets are relative to the folder and inside it; .ini and .kwd files are recorded under the
// name the copy gives them. A file an earlier install placed stays in the record while it is in
// the folder, so the record never names more than the latest list and what lies in the folder.
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

// The record of the program at exePath: its path up to the last '.', then "REC", as the
// settings file ends in "INF".
CString InstallRecordPath(const char* exePath);
// Appends the record's [Files] entries; none without a record.
void ReadRecordedFiles(const char* recordPath, CList<CString>& entries);
