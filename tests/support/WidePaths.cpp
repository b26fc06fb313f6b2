#include "support/WidePaths.h"
#include <shellapi.h>
#include <shlobj.h>
#include <algorithm>

namespace testing_support {

std::wstring Wide(const std::string& ansi) {
    std::wstring wide(ansi.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

std::string AnsiOf(const std::wstring& wide) {
    std::string ansi(wide.size() * 2 + 1, '\0');
    int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &ansi[0], static_cast<int>(ansi.size()), NULL, NULL);
    ansi.resize(length > 0 ? length - 1 : 0);
    return ansi;
}

std::string ShortForm(const std::wstring& path) {
    wchar_t shortPath[MAX_PATH] = L"";
    if (!GetShortPathNameW(path.c_str(), shortPath, MAX_PATH))
        return "";
    return AnsiOf(shortPath);
}

std::string ShortName(const std::wstring& path) {
    std::string spelled = ShortForm(path);
    while (!spelled.empty() && spelled.back() == '\\')
        spelled.pop_back();
    return spelled.substr(spelled.rfind('\\') + 1);
}

bool ExistsWide(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void MakeDirsWide(const std::wstring& path) { SHCreateDirectoryExW(NULL, path.c_str(), NULL); }

void RemoveTreeWide(const std::wstring& path) {
    std::wstring from = path;
    while (!from.empty() && from.back() == L'\\')
        from.pop_back();
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

std::vector<std::wstring> ListFolderWide(const std::wstring& folder) {
    std::vector<std::wstring> names;
    std::wstring pattern = folder;
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((pattern + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support
