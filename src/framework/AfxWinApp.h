#pragma once
// CWinApp: the application object. One instance exists; AfxWinMain drives it.
#include <windows.h>
#include "AfxString.h"
#include "AfxWnd.h"

// A reader of the profile's values in place of the system's: for a file that the system's
// profile reader would misread (a settings file saved as UTF-8 or UTF-16).
class CProfileReader {
public:
    virtual ~CProfileReader() {}
    // The value of entry in section, or defaultText when the file has none.
    virtual CString GetString(const char* section, const char* entry, const char* defaultText) const = 0;
};

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();

    // Returns FALSE to end the process without a message loop.
    virtual BOOL InitInstance() { return FALSE; }
    // Returns the process's exit status.
    virtual int ExitInstance() { return m_nExitCode; }

    // Reads one value of the profile file (m_pszProfileName) with a 4096-character buffer.
    CString GetProfileString(const char* section, const char* entry, const char* defaultText = nullptr) const;
    // Releases the previous profile file name and keeps a copy of path; with a reader (which the
    // application then owns), the values come from it instead of the system's profile reader.
    void SetProfileName(const char* path, CProfileReader* reader = nullptr);
    HICON LoadIcon(UINT id) const;

    // Fills the instance, names and command line as the process started.
    void InitFromProcess(HINSTANCE instance);

    // The application name in full, for captions: the code page may lack letters of a file name.
    const wchar_t* GetAppNameWide() const { return m_pszAppNameWide ? m_pszAppNameWide : L""; }

    HINSTANCE m_hInstance;
    const char* m_pszAppName;      // the executable's file name without extension, unless given
    const char* m_pszExeName;
    char* m_lpCmdLine;             // the command line after the program name
    const char* m_pszProfileName;
    CWnd* m_pMainWnd;
    int m_nExitCode;

private:
    CProfileReader* m_pProfileReader;
    wchar_t* m_pszAppNameWide;
    char* m_pszOwnAppName;
    char* m_pszOwnExeName;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();
// The text after the program name, by the rule of the C run time's start-up.
char* AfxCommandLineArguments(char* commandLine);
// Runs the application object: InitInstance, then ExitInstance.
int AfxWinMain(HINSTANCE instance);
