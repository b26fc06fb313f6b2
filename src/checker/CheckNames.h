#pragma once
#include "../context/SetupContext.h"
#include "../util/text/SettingsFile.h"
#include "CheckReport.h"

// The settings file's encoding and the code page the names are checked against; every value the
// program reads that the code page cannot spell (a Unicode file: the package is refused), or
// whose letters an ANSI file's bytes change under another code page; a Product that Windows
// refuses as a file name. True when the setup program would refuse the package for its letters.
bool CheckEncoding(const SettingsFile& settings, const SetupContext& context, UINT codePage, CheckReport& report);
