#include "Uninstall.h"

const char kDefaultUninstallMessage[] = "This program is completely uninstalled.";

void RemoveInstallation(const SetupContext&) {}
