#include "PackageNames.h"
#include "../util/text/SafePath.h"
#include "InstallFolder.h"

static bool IsUsableName(const char* name) { return IsPlainName(name) && IsRegistryKeyName(name); }

bool HasUsableNames(const SetupContext& context) {
    if (!IsUsableName(context.AppTitle))
        return false;
    if (!context.Vender.IsEmpty() && !IsUsableName(context.Vender))
        return false;
    return FitsMaxPath(DefaultInstallFolder(context));
}
