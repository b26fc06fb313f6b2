#include "Shortcuts.h"

void CreateShortcuts(const SetupContext&, InstallOptions&, const char*) {}
void CreateStartMenuGroup(const SetupContext&, InstallOptions&, const char*) {}
void FinishInstall(const SetupContext&, const char*) {}
