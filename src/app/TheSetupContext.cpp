#include "TheSetupContext.h"

SetupContext& TheSetupContext() {
    static SetupContext context;
    return context;
}
