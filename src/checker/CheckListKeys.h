#pragma once
#include "../util/text/SettingsFile.h"
#include "CheckReport.h"

// Where a list ends, and keys of its section that are never read: the keys past a gap as one
// problem ("File100 is missing: File101-File206 are never read"), each repeated or misspelt key
// as its own.
void CheckListKeys(const SettingsFile& settings, const char* section, const char* word, int count,
                   CheckReport& report);
