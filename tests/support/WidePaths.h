#pragma once
// Paths whose names the system's code page cannot spell, made and read through the wide calls
// as Explorer would.
#include <windows.h>
#include <string>
#include <vector>

namespace testing_support {

std::wstring Wide(const std::string& ansi);
// The text in the ANSI code page, with the system's replacements for letters it lacks.
std::string AnsiOf(const std::wstring& wide);
// The short form the system gives a path that exists, in the ANSI code page; "" if none.
std::string ShortForm(const std::wstring& path);
// The short name of the last name of an existing path (without a backslash); "" if none.
std::string ShortName(const std::wstring& path);
bool ExistsWide(const std::wstring& path);
void MakeDirsWide(const std::wstring& path);
void RemoveTreeWide(const std::wstring& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::wstring> ListFolderWide(const std::wstring& folder);

}  // namespace testing_support
