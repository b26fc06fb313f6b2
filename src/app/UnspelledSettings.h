#pragma once
// A settings file saved as Unicode whose names the system's code page cannot spell. Everything
// the program writes goes through the code page, where such letters would become '?' or a
// best-fit look-alike: a name Windows refuses, a journal that seems not to be ours, another
// folder. So the package is refused before anything changes, and the box and the log say which
// key and which letters.
#include "../context/SetupContext.h"

// False when every value the program reads fits the code page. Otherwise logs the refusal and,
// unless silent, shows the box naming the key and its letters.
bool RefuseUnspelledSettings(const SetupContext& context, bool silent);
