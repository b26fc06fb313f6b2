#pragma once
// What start-up and the end of the program tell the run's log (util/log/RunLog.h): the program,
// its command line and system, the settings file, how an earlier run was settled, and the exit
// code with its meaning.
#include "../context/SetupContext.h"
#include "../install/InstallObserver.h"
#include "CommandLine.h"

// The program's version, path and command line, the system's version and code pages.
void ReportProgramStart(const SetupContext& context);
// The mode and the settings file; opens the log under the product's name once the settings
// name one that can be used.
void ReportSettings(const SetupContext& context, SetupMode mode);
// How a run that an earlier start left half-done in folder was settled (nothing said when
// there was none).
void ReportRecovery(const char* folder, bool recovered, const CList<FileFailure>& notRestored);
// The run's last line: the exit code and its meaning. Opens the log if nothing named it yet.
void ReportExit(const SetupContext& context, int exitCode);
// The name the log goes under: the product's AppTitle, or for a run whose settings name none
// that can be used, the program's own file name without its extension.
CString RunLogProduct(const SetupContext& context);
// The exit code's meaning in a few words.
const char* ExitCodeMeaning(int exitCode);
