#include "SetupContext.h"

SetupContext::SetupContext()
    : FileCount(0), OsVersion(), Silent(false), Uninstalled(false), NamesVouched(true), ClassesVouched(true) {}
