#include "UninstallerFiles.h"
#include "../util/text/Text.h"
#include "InstallRecord.h"

UninstallerFiles::UninstallerFiles(const SetupContext& context, const char* settingsPath, const char* installFolder)
    : programSource(context.ExePath), settingsSource(settingsPath), folder(EnsureTrailingBackslash(installFolder)) {
    program = folder + PathFileName(context.ExePath);
    settings = folder + InstalledSettingsName(context.ExePath, settingsPath);
    record = InstallRecordPath(program);
}
