#include "LinkTestSupport.h"
#include <objbase.h>
#include <shlobj.h>
#include "robot/Robot.h"
#include "support/TestSupport.h"

namespace links_test {

std::string LinkTarget(const std::string& linkPath) {
    bool initialised = SUCCEEDED(CoInitialize(NULL));
    std::string target;
    IShellLinkA* link = NULL;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = NULL;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            WCHAR wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH);
            char path[MAX_PATH] = "";
            if (SUCCEEDED(file->Load(wide, STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, NULL, SLGP_RAWPATH)))
                target = path;
            file->Release();
        }
        link->Release();
    }
    if (initialised)
        CoUninitialize();
    return target;
}

SavedRegValue::SavedRegValue(HKEY root, const std::string& key, const std::string& name)
    : m_root(root), m_key(key), m_name(name) {
    testing_support::RegValue value = testing_support::ReadRegValue(root, key, name);
    m_existed = value.exists;
    m_type = value.type;
    m_bytes = value.bytes;
}

SavedRegValue::~SavedRegValue() {
    if (!m_existed) {
        Remove();
        return;
    }
    HKEY handle;
    if (RegCreateKeyExA(m_root, m_key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) != ERROR_SUCCESS)
        return;
    RegSetValueExA(handle, m_name.c_str(), 0, m_type, reinterpret_cast<const BYTE*>(m_bytes.data()),
                   static_cast<DWORD>(m_bytes.size()));
    RegCloseKey(handle);
}

void SavedRegValue::SetExpandString(const std::string& text) {
    HKEY handle;
    if (RegCreateKeyExA(m_root, m_key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) != ERROR_SUCCESS)
        return;
    RegSetValueExA(handle, m_name.c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(handle);
}

void SavedRegValue::Remove() {
    HKEY handle;
    if (RegOpenKeyExA(m_root, m_key.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(handle, m_name.c_str());
    RegCloseKey(handle);
}

UnresolvableFolder::UnresolvableFolder(HKEY root, const char* valueName)
    : m_value(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", valueName) {
    m_value.SetExpandString("Q:\\no such drive\\folder");
}

struct OwnBoxSearch {
    DWORD pid;
    HWND found;
};

static BOOL CALLBACK FindOwnBox(HWND window, LPARAM param) {
    OwnBoxSearch* search = reinterpret_cast<OwnBoxSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && IsWindowVisible(window) && robot::IsMessageBox(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForOwnMessageBox(DWORD timeoutMs) {
    OwnBoxSearch search = {GetCurrentProcessId(), NULL};
    robot::WaitFor([&] {
        EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&search));
        return search.found != NULL;
    }, timeoutMs);
    return search.found;
}

struct ThreadWork {
    void (*work)(void*);
    void* argument;
};

static DWORD WINAPI ThreadMain(void* param) {
    ThreadWork* work = static_cast<ThreadWork*>(param);
    work->work(work->argument);
    return 0;
}

std::string RunOnThread(void (*work)(void*), void* argument) {
    ThreadWork data = {work, argument};
    HANDLE thread = CreateThread(NULL, 0, ThreadMain, &data, 0, NULL);
    std::string texts;
    while (WaitForSingleObject(thread, 5) == WAIT_TIMEOUT) {
        OwnBoxSearch search = {GetCurrentProcessId(), NULL};
        EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            continue;
        texts += robot::ReadMessageBox(search.found).text + "\n";
        SendMessageA(search.found, WM_COMMAND, IDOK, 0);
        robot::WaitUntilGone(search.found);
    }
    CloseHandle(thread);
    return texts;
}

void FillContext(SetupContext& context, const char* product, const char* mainSource) {
    context.AppTitle = "LinksTestApp";
    context.Product = product;
    context.SendTo = "1";
    if (mainSource[0]) {
        context.FileList.AddTail(mainSource);
        context.FileCount = 1;
    }
    context.OsVersion.dwOSVersionInfoSize = sizeof(context.OsVersion);
    context.OsVersion.dwMajorVersion = 6;
    context.Silent = true;
}

}  // namespace links_test
