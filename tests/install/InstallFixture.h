#pragma once
// A fixture application and the checks the install tests share.
#include <shlobj.h>
#include <string>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"

namespace install_fixture {

using namespace testing_support;

#define HYOU "\x95\x5C"  // 表: its second byte is a backslash in code page 932

inline std::string Settings(const std::string& appTitle) {
    return "[Settings]\nAppTitle=" + appTitle + "\nVender=Install Tests\nProduct=" + appTitle +
           " Product\nUninstMessage=Bye\n"
           "[Files]\nFile0=Mail.exe\nFile1=Help.txt>doc\\Help.txt\nFile2=Mail.ini\nFile3=Missing.dll\n";
}

inline FixtureApp MakeApp(const TempFolder& dir, const std::string& appTitle) {
    return MakeFixtureApp(dir / "App", Settings(appTitle),
                          {{"Mail.exe", "mail program"}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
}

// The files an install of MakeApp's application leaves in target.
inline void ExpectInstalled(const std::string& target) {
    EXPECT_EQ("mail program", ReadFileBytes(target + "Mail.exe")) << target;
    EXPECT_EQ("help", ReadFileBytes(target + "doc\\Help.txt")) << target;
    EXPECT_EQ("settings", ReadFileBytes(target + "Mail.ini")) << target;
    EXPECT_TRUE(PathExists(target + "SETUP.INF")) << target;
    EXPECT_TRUE(PathExists(target + "SETUP.EXE")) << target;
}

inline std::string UninstallEntry(const std::string& appTitle) {
    return std::string(kUninstallKey) + "\\" + appTitle;
}

// Where a silent install of appTitle goes.
inline std::string ProposedFolder(const std::string& appTitle) {
    return ProgramUnderTestProgramFiles() + "Install Tests\\" + appTitle + "\\";
}

// The administrator-only store of what appTitle's install did outside its folder.
inline std::string InstallStoreKey(const std::string& appTitle) { return "SOFTWARE\\SetupInstalls\\" + appTitle; }

// The stores' key goes with the last store, as the program leaves it; a test that deleted a
// store by hand leaves it empty, and the next uninstall would remove it.
inline void RemoveEmptyStoreRoot() {
    HKEY software;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | ProgramUnderTestView(), &software) == ERROR_SUCCESS) {
        RegDeleteKeyA(software, "SetupInstalls");  // not while another store is in it
        RegCloseKey(software);
    }
}

inline void CleanUp(const std::string& appTitle) {
    DeleteRegTree(HKEY_LOCAL_MACHINE, UninstallEntry(appTitle), ProgramUnderTestView());
    DeleteRegTree(HKEY_LOCAL_MACHINE, InstallStoreKey(appTitle), ProgramUnderTestView());
    RemoveEmptyStoreRoot();
    RemoveTree(ProposedFolder(appTitle));
}

}  // namespace install_fixture
