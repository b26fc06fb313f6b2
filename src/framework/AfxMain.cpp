// The process entry of the GUI program: the framework runs the one application object.
#include "AfxWinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return AfxWinMain(instance); }
