#pragma once
// A run journal shipped in the package folder. The setup program takes a journal beside it for a
// run of the program that was cut off in that folder, so a package must never carry one.
#include "../context/SetupContext.h"
#include "CheckReport.h"

void CheckShippedJournal(const SetupContext& context, CheckReport& report);
