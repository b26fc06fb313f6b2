#include "AfxWinApp.h"
#include <commctrl.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static CWinApp* s_pApp = nullptr;

CWinApp* AfxGetApp() { return s_pApp; }

HINSTANCE AfxGetResourceHandle() { return s_pApp && s_pApp->m_hInstance ? s_pApp->m_hInstance : ::GetModuleHandleA(NULL); }

CWinApp::CWinApp(const char* appName)
    : m_hInstance(NULL), m_pszAppName(appName), m_pszExeName(nullptr), m_lpCmdLine(const_cast<char*>("")),
      m_pszProfileName(nullptr), m_pMainWnd(nullptr), m_nExitCode(0), m_pProfileReader(nullptr), m_pszAppNameWide(nullptr),
      m_pszOwnAppName(nullptr), m_pszOwnExeName(nullptr) {
    s_pApp = this;
}

CWinApp::~CWinApp() {
    free(const_cast<char*>(m_pszProfileName));
    delete m_pProfileReader;
    free(m_pszAppNameWide);
    free(m_pszOwnAppName);
    free(m_pszOwnExeName);
    if (s_pApp == this)
        s_pApp = nullptr;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultText) const {
    if (m_pProfileReader)
        return m_pProfileReader->GetString(section, entry, defaultText ? defaultText : "");
    CString value;
    char* buffer = value.GetBuffer(4095);
    DWORD length = ::GetPrivateProfileStringA(section, entry, defaultText ? defaultText : "", buffer, 4096,
                                              m_pszProfileName ? m_pszProfileName : "");
    value.ReleaseBuffer(length < 4096 ? static_cast<int>(length) : 4095);  // the length, not a closing zero
    return value;
}

void CWinApp::SetProfileName(const char* path, CProfileReader* reader) {
    free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = _strdup(path);
    if (reader != m_pProfileReader)
        delete m_pProfileReader;
    m_pProfileReader = reader;
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }

// The program's file name without its extension, from the wide module name.
static wchar_t* OwnFileTitleWide() {
    const DWORD kLongestPath = 32768;
    wchar_t* path = static_cast<wchar_t*>(malloc(kLongestPath * sizeof(wchar_t)));
    if (!path)
        return nullptr;
    DWORD length = ::GetModuleFileNameW(NULL, path, kLongestPath);
    path[length < kLongestPath ? length : 0] = L'\0';
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\')
            name = p + 1;
    wchar_t* title = _wcsdup(name);
    free(path);
    if (title) {
        wchar_t* dot = wcsrchr(title, L'.');
        if (dot)
            *dot = L'\0';
    }
    return title;
}

char* AfxCommandLineArguments(char* commandLine) {
    char* p = commandLine;
    bool quoted = false;
    while (*p && (quoted || static_cast<unsigned char>(*p) > ' ')) {
        if (*p == '"')
            quoted = !quoted;
        ++p;
    }
    while (*p && static_cast<unsigned char>(*p) <= ' ')
        ++p;
    return p;
}

void CWinApp::InitFromProcess(HINSTANCE instance) {
    m_hInstance = instance;
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    const char* name = path;
    for (const char* p = path; *p; p = ::CharNextA(p))
        if (*p == '\\')
            name = p + 1;
    m_pszOwnExeName = _strdup(name);
    char* dot = nullptr;
    for (char* p = m_pszOwnExeName; *p; p = ::CharNextA(p))
        if (*p == '.')
            dot = p;
    if (dot)
        *dot = '\0';
    m_pszExeName = m_pszOwnExeName;
    if (!m_pszAppName) {
        m_pszOwnAppName = _strdup(m_pszOwnExeName);
        m_pszAppName = m_pszOwnAppName;
        m_pszAppNameWide = OwnFileTitleWide();
    } else {
        int size = ::MultiByteToWideChar(CP_ACP, 0, m_pszAppName, -1, NULL, 0);
        m_pszAppNameWide = static_cast<wchar_t*>(calloc(size > 0 ? size : 1, sizeof(wchar_t)));
        if (m_pszAppNameWide && size > 0)
            ::MultiByteToWideChar(CP_ACP, 0, m_pszAppName, -1, m_pszAppNameWide, size);
    }
    m_lpCmdLine = AfxCommandLineArguments(::GetCommandLineA());
}

int AfxWinMain(HINSTANCE instance) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    app->InitFromProcess(instance);
    app->InitInstance();  // the program has no message loop of its own
    return app->ExitInstance();
}
