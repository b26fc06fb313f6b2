#include "SetupContext.h"

SetupContext::SetupContext()
    : FileCount(0), OsVersion(), Silent(false), Uninstalled(false), ComInitialized(false) {}

SetupContext& TheSetupContext() {
    static SetupContext context;
    return context;
}
