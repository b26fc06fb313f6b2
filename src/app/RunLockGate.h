#pragma once
// When a run takes the machine-wide lock, and what a run that finds it taken says and does.
// The lock is held while the machine changes: for the start's recovery, and from the moment a
// person confirms (the dialog's OK, the uninstall's question) to the end of the changes; never
// while a box or the dialog waits for someone.
#include "../framework/AfxWinApp.h"
#include "../context/SetupContext.h"
#include "../transaction/RunLock.h"

// Takes lock as a run starts. A run turned away logs it under the product's name (its settings
// file is read for it) with what the holder said of itself, and says so in a box unless silent.
bool TakeLockAtStart(RunLock& lock, CWinApp& app, SetupContext& context, bool silent);
// Takes lock once a person has confirmed; while another run holds it a box says so and offers
// to try again. False when the person gave up.
bool TakeLockAfterConfirmation(RunLock& lock);
