#include "support/TestSupport.h"
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <sddl.h>
#include <algorithm>
#include <cstdlib>

namespace testing_support {

std::string Env(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

std::string DosPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string SetupExe() { return DosPath(Env("SETUP_EXE")); }
std::string FixtureMainExe() { return DosPath(Env("FIXTURE_MAIN_EXE")); }
std::string FixtureVersionedExe() { return DosPath(Env("FIXTURE_VERSIONED_EXE")); }
std::string FixtureNewerExe() { return DosPath(Env("FIXTURE_NEWER_EXE")); }
std::string SetupCheckExe() { return DosPath(Env("SETUP_CHECK_EXE")); }
bool IsJapaneseCodePage() { return GetACP() == 932; }

std::string Ansi(const char* utf8) {
    wchar_t wide[4096];
    int count = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 4096);
    char ansi[8192];
    WideCharToMultiByte(CP_ACP, 0, wide, count, ansi, sizeof(ansi), NULL, NULL);
    return ansi;
}

std::string ReadFileBytes(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, NULL) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos)
        MakeDirs(path.substr(0, slash));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeDirs(const std::string& path) {
    // Byte-wise on purpose only for test-made paths: SHCreateDirectoryExA knows double-byte names.
    SHCreateDirectoryExA(NULL, path.c_str(), NULL);
}

void RemoveTree(const std::string& path) {
    std::string from = path;
    while (!from.empty() && from.back() == '\\')
        from.pop_back();
    if (!PathExists(from))
        return;
    from.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationA(&op);
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    std::string pattern = folder;
    if (pattern.empty() || pattern.back() != '\\')
        pattern += '\\';
    HANDLE find = FindFirstFileA((pattern + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

std::string MovedAsideProgram(const std::string& folder) {
    for (const std::string& name : ListFolder(folder))
        if (name.compare(0, 3, "~DS") == 0)
            return name;
    return "";
}

TempFolder::TempFolder(const std::string& name) {
    static int counter = 0;
    char unique[64];
    wsprintfA(unique, "%lu-%d", GetCurrentProcessId(), ++counter);
    m_path = "C:\\tests\\" + name + "-" + unique + "\\";
    RemoveTree(m_path);
    MakeDirs(m_path);
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

// Key paths go to the wide calls: under Wine the ANSI ones refuse a path of MAX_PATH characters
// or more, and the tests build such paths on purpose.
static std::wstring WidePath(const std::string& path) {
    std::wstring wide(path.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

RegValue ReadRegValue(HKEY root, const std::string& key, const std::string& name, REGSAM view) {
    RegValue value;
    HKEY handle;
    if (RegOpenKeyExW(root, WidePath(key).c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    if (RegQueryValueExA(handle, name.c_str(), NULL, &value.type, NULL, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        if (RegQueryValueExA(handle, name.c_str(), NULL, &value.type, reinterpret_cast<BYTE*>(&value.bytes[0]),
                             &size) == ERROR_SUCCESS) {
            value.exists = true;
            value.bytes.resize(size);
        }
    }
    RegCloseKey(handle);
    return value;
}

bool RegKeyExists(HKEY root, const std::string& key, REGSAM view) {
    HKEY handle;
    if (RegOpenKeyExW(root, WidePath(key).c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

void WriteRegString(HKEY root, const std::string& key, const std::string& name, const std::string& text,
                    REGSAM view) {
    HKEY handle;
    if (RegCreateKeyExW(root, WidePath(key).c_str(), 0, NULL, 0, KEY_ALL_ACCESS | view, NULL, &handle, NULL) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(handle);
}

void DenyRegValueWrites(HKEY root, const std::string& key, bool deny, REGSAM view) {
    HKEY opened;
    if (RegOpenKeyExA(root, key.c_str(), 0, READ_CONTROL | WRITE_DAC | view, &opened) != ERROR_SUCCESS)
        return;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    const char* dacl = deny ? "D:(D;;0x2;;;WD)(A;;KA;;;WD)" : "D:(A;;KA;;;WD)";  // 0x2: KEY_SET_VALUE
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA(dacl, SDDL_REVISION_1, &descriptor, NULL)) {
        RegSetKeySecurity(opened, DACL_SECURITY_INFORMATION, descriptor);
        LocalFree(descriptor);
    }
    RegCloseKey(opened);
}

void DeleteRegTree(HKEY root, const std::string& key, REGSAM view) {
    if (view == 0) {
        SHDeleteKeyW(root, WidePath(key).c_str());
        return;
    }
    // The parent opened in the view carries the view to the deletion below it.
    size_t slash = key.rfind('\\');
    HKEY parent;
    if (slash == std::string::npos ||
        RegOpenKeyExW(root, WidePath(key.substr(0, slash)).c_str(), 0, KEY_ALL_ACCESS | view, &parent) != ERROR_SUCCESS)
        return;
    SHDeleteKeyW(parent, WidePath(key.substr(slash + 1)).c_str());
    RegCloseKey(parent);
}

static REGSAM ViewOfImage(const std::string& image) {
    // The machine field of the PE header: 0x14C is i386.
    if (image.size() < 0x40)
        return 0;
    DWORD header = *reinterpret_cast<const DWORD*>(&image[0x3C]);
    if (image.size() < header + 6)
        return 0;
    WORD machine = *reinterpret_cast<const WORD*>(&image[header + 4]);
    return machine == IMAGE_FILE_MACHINE_I386 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

REGSAM ProgramUnderTestView() {
    static const REGSAM view = ViewOfImage(ReadFileBytes(SetupExe()));
    return view;
}

std::string ProgramUnderTestProgramFiles() {
    if (ProgramUnderTestView() == KEY_WOW64_32KEY) {
        std::string x86 = SpecialFolder(CSIDL_PROGRAM_FILESX86);
        if (!x86.empty())
            return x86;
    }
    return SpecialFolder(CSIDL_PROGRAM_FILES);
}

std::vector<std::string> UserHives() {
    std::vector<std::string> names;
    char name[MAX_PATH];
    for (DWORD index = 0;; ++index) {
        DWORD size = MAX_PATH;
        LONG result = RegEnumKeyExA(HKEY_USERS, index, name, &size, NULL, NULL, NULL, NULL);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS)
            names.push_back(name);
    }
    return names;
}

std::string SzBytes(const std::string& text) { return text + std::string(1, '\0'); }

std::string SpecialFolder(int csidl) {
    char path[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(NULL, path, csidl, FALSE) || !path[0])
        return "";
    std::string result = path;
    if (result.back() != '\\')
        result += '\\';
    return result;
}

FixtureApp MakeFixtureApp(const std::string& folder, const std::string& settingsText,
                          const std::vector<std::pair<std::string, std::string>>& files) {
    FixtureApp app;
    app.folder = folder;
    if (app.folder.empty() || app.folder.back() != '\\')
        app.folder += '\\';
    MakeDirs(app.folder);
    app.setupExe = app.folder + "SETUP.EXE";
    app.settings = app.folder + "SETUP.INF";
    CopyFileA(SetupExe().c_str(), app.setupExe.c_str(), FALSE);
    WriteFileBytes(app.settings, settingsText);
    for (const auto& file : files)
        WriteFileBytes(app.folder + file.first, file.second);
    return app;
}

}  // namespace testing_support
