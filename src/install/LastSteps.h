#pragma once
// The install's steps after its commit: the Send To and desktop shortcuts, the mail client's
// registration and the Start-menu group. They belong to the run: a start that finds a complete
// run ended before them, or during them, does them again with the choices the run saved in its
// journal, so that a committed install always ends with its shortcuts and registration.
#include "../context/SetupContext.h"
#include "../framework/AfxList.h"
#include "../transaction/Recovery.h"
#include "InstallObserver.h"
#include "InstallOptions.h"
#include "StepReporter.h"

// The word the journal keeps for options: "Links" and a digit for each choice.
CString LastStepsWord(const InstallOptions& options);

// Does the last steps for the install in target (which ends with a backslash); the shortcuts
// that could not be written are told to observer, which counts them.
void DoLastSteps(const SetupContext& context, const char* target, InstallOptions& options, StepReporter& observer);

// Settles a run that an earlier start left in folder (which ends with a backslash): takes it
// back, or finishes it with its last steps, silently. notRestored as RecoverInterruptedRun's.
RecoveryResult SettleInterruptedRun(const SetupContext& context, const char* folder, CList<FileFailure>& notRestored);
