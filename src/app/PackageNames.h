#pragma once
#include "../context/SetupContext.h"

// AppTitle and Vender name the default folder, the uninstall entry and the per-user key:
// each must be one plain name (Vender may be empty), and the folder and the key must fit
// the system's limits. Otherwise the package is broken and the program changes nothing.
bool HasUsableNames(const SetupContext& context);
