#include "TheSetupContext.h"

SetupContext::SetupContext()
    : FileCount(0), OsVersion(), Silent(false), Uninstalled(false) {}

SetupContext& TheSetupContext() {
    static SetupContext context;
    return context;
}
