#pragma once
// Helpers shared by the tests: real folders, files and registry keys under Wine.
#include <windows.h>
#include <string>
#include <vector>

namespace testing_support {

// An environment variable, or "" when unset.
std::string Env(const char* name);
// A Unix path of the host as Wine's Z: drive shows it.
std::string DosPath(const std::string& unixPath);
// The setup program under test (the test build), as a Windows path.
std::string SetupExe();
std::string FixtureMainExe();
// FixtureMainExe with a version resource: product version 2.5.0.7.
std::string FixtureVersionedExe();
// The same program in a newer version: product version 3.0.0.0.
std::string FixtureNewerExe();
// The settings checker of the test build.
std::string SetupCheckExe();
// The system's ANSI code page is 932 (the Japanese pass).
bool IsJapaneseCodePage();
// A UTF-8 text of the test sources in the system's ANSI code page.
std::string Ansi(const char* utf8);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
void MakeDirs(const std::string& path);
void RemoveTree(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> ListFolder(const std::string& folder);
// The name an uninstalled setup program moved to in folder ("~DS....tmp"), or "" if none.
std::string MovedAsideProgram(const std::string& folder);

// A fresh folder that is removed with everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name = "t");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder with a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Registry access for checks: the value's type and exact bytes.
struct RegValue {
    bool exists = false;
    DWORD type = 0;
    std::string bytes;
};
// view: 0 for this process's own view of the registry, or KEY_WOW64_32KEY / KEY_WOW64_64KEY.
RegValue ReadRegValue(HKEY root, const std::string& key, const std::string& name, REGSAM view = 0);
bool RegKeyExists(HKEY root, const std::string& key, REGSAM view = 0);
void WriteRegString(HKEY root, const std::string& key, const std::string& name, const std::string& text,
                    REGSAM view = 0);
void DeleteRegTree(HKEY root, const std::string& key, REGSAM view = 0);
// Lets everyone read key but, with deny, no one set its values (an administrator's lock);
// without deny the key is open to all again.
void DenyRegValueWrites(HKEY root, const std::string& key, bool deny, REGSAM view = 0);
// The view in which the program under test sees HKLM\SOFTWARE: a 32-bit setup.exe on 64-bit
// Windows writes its uninstall entry under WOW6432Node, a 64-bit one does not.
REGSAM ProgramUnderTestView();
// The program-files folder the program under test gets, with a trailing backslash: the (x86)
// folder for a 32-bit setup.exe on 64-bit Windows.
std::string ProgramUnderTestProgramFiles();
// The names of every hive under HKEY_USERS.
std::vector<std::string> UserHives();
// A REG_SZ as the program stores it: the text and its NUL.
std::string SzBytes(const std::string& text);

// The path of a special folder (CSIDL_...), with a trailing backslash; "" if unresolved.
std::string SpecialFolder(int csidl);

// An application folder with SETUP.EXE, its settings file and the files named.
struct FixtureApp {
    std::string folder;    // with trailing backslash
    std::string setupExe;  // folder + "SETUP.EXE"
    std::string settings;  // folder + "SETUP.INF"
};
FixtureApp MakeFixtureApp(const std::string& folder, const std::string& settingsText,
                          const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace testing_support
