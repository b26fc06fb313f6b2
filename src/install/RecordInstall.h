#pragma once
// The install record (util/InstallRecord.h) that each install writes beside the setup
// program's copy.
#include "../app/SetupContext.h"

// The record's text: the names as this install has them, uninstallMessage (the uninstall's
// final message) when not empty, this install's contained targets, then the entries of the
// earlier record that this install does not list and whose files are still in targetFolder.
CString InstallRecordText(const SetupContext& context, const char* targetFolder, const char* uninstallMessage,
                          const CList<CString>& earlier);
// Reads the earlier record in targetFolder and replaces it with the new one, in one write.
void RecordInstall(const SetupContext& context, const char* targetFolder, const char* uninstallMessage);
