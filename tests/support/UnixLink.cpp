#include "support/UnixLink.h"
#include <windows.h>
#include <algorithm>
#include "support/TestSupport.h"

namespace testing_support {

static std::wstring WideOf(const std::string& ansi) {
    std::wstring wide(ansi.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

// The host's path of a Windows path, from Wine's own export; "" outside Wine.
static std::wstring UnixPath(const std::string& path) {
    typedef char*(CDECL * UnixFileName)(const wchar_t*);
    UnixFileName unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName)
        return L"";
    std::string folder = path;
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    char* name = unixFileName(WideOf(folder).c_str());
    if (!name)
        return L"";
    wchar_t wide[4096];
    int length = MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 4096);
    HeapFree(GetProcessHeap(), 0, name);
    return length > 0 ? wide : L"";
}

// Runs a shell command on the host and waits for it. Wine starts a Unix program from a Windows
// path to it, but its process handle does not wait for the program: the command leaves a mark.
static bool RunOnHost(const std::wstring& command) {
    static int counter = 0;
    char name[64];
    wsprintfA(name, "unix-done-%lu-%d", GetCurrentProcessId(), ++counter);
    MakeDirs("C:\\tests");
    std::string mark = std::string("C:\\tests\\") + name;
    std::wstring markOnHost = UnixPath("C:\\tests") + L"/" + WideOf(name);
    std::wstring commandLine = L"sh -c \"" + command + L"; : > '" + markOnHost + L"'\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(L"Z:\\bin\\sh", &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int tries = 0; tries < 1000 && !PathExists(mark); ++tries)
        Sleep(10);
    return DeleteFileA(mark.c_str()) != 0;
}

bool MakeUnixLink(const std::string& link, const std::string& target) {
    std::wstring from = UnixPath(target), to = UnixPath(link);
    return !from.empty() && !to.empty() && RunOnHost(L"ln -s '" + from + L"' '" + to + L"'") && PathExists(link);
}

void RemoveUnixLink(const std::string& path) {
    // rm without -r leaves a real folder; a link whose target is gone goes too.
    std::wstring link = UnixPath(path);
    if (!link.empty())
        RunOnHost(L"rm -f '" + link + L"'");
}

bool SetUnixMode(const std::string& path, const char* mode) {
    std::wstring file = UnixPath(path);
    return !file.empty() && RunOnHost(L"chmod " + WideOf(mode) + L" '" + file + L"'");
}

std::string UnixMode(const std::string& path) {
    static int counter = 0;
    char name[64];
    wsprintfA(name, "unix-mode-%lu-%d", GetCurrentProcessId(), ++counter);
    std::string out = std::string("C:\\tests\\") + name;
    std::wstring file = UnixPath(path);
    if (file.empty() || !RunOnHost(L"stat -c %a '" + file + L"' > '" + UnixPath("C:\\tests") + L"/" + WideOf(name) + L"'"))
        return "";
    std::string mode = ReadFileBytes(out);
    DeleteFileA(out.c_str());
    while (!mode.empty() && (mode.back() == '\n' || mode.back() == '\r'))
        mode.pop_back();
    return mode;
}

bool RenameOnHost(const std::string& from, const std::string& to) {
    std::wstring source = UnixPath(from), target = UnixPath(to);
    return !source.empty() && !target.empty() && RunOnHost(L"mv '" + source + L"' '" + target + L"'") &&
           PathExists(to);
}

bool SetImmutableOnHost(const std::string& folder, bool immutable) {
    std::wstring path = UnixPath(folder);
    return !path.empty() && RunOnHost(std::wstring(L"chattr ") + (immutable ? L"+i" : L"-i") + L" '" + path + L"'");
}

bool IsFolderLink(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

static void CollectFiles(const std::string& folder, const std::string& prefix, std::vector<std::string>& files) {
    for (const std::string& name : ListFolder(folder)) {
        std::string path = folder + "\\" + name;
        DWORD attributes = GetFileAttributesA(path.c_str());
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            CollectFiles(path, prefix + name + "\\", files);
        else
            files.push_back(prefix + name);
    }
}

std::vector<std::string> FilesBelow(const std::string& folder) {
    std::string start = folder;
    while (!start.empty() && start.back() == '\\')
        start.pop_back();
    std::vector<std::string> files;
    CollectFiles(start, "", files);
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace testing_support
