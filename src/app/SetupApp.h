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
    // "u" from another copy than the installed one: runs the installed copy's uninstall (or
    // says that it is missing) and reports true; false when this copy is the one to uninstall.
    bool UninstallThroughInstalledCopy();
};
