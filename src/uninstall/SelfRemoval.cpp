#include "SelfRemoval.h"

void ScheduleSelfRemoval() {}
