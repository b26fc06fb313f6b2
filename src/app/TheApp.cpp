#include "SetupApp.h"

// The one application object of the program.
CSetupApp theApp;
