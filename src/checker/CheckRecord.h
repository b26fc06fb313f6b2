#pragma once
// The install record an install into the folder writes, and what an earlier record there adds.
#include "../context/SetupContext.h"
#include "CheckFiles.h"
#include "CheckReport.h"

// Where the record goes, and the files of an earlier record in targetFolder that this package
// no longer installs: they stay in the record while they are there, and the uninstall removes them.
void CheckInstallRecord(const SetupContext& context, const char* targetFolder, const InstalledFiles& installed,
                        CheckReport& report);
