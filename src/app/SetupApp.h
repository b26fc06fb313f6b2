#pragma once
#include "../framework/AfxWinApp.h"

class CSetupApp : public CWinApp {
public:
    CSetupApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Removes the installed application after the user confirmed it.
    void RunUninstall();

private:
    void RunInstall();
};
