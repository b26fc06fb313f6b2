#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "install/OtherProgram.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kOtherEntry = std::string(kUninstallKey) + "\\OtherProgramTest.Other";
const std::string kOwnEntry = std::string(kUninstallKey) + "\\OtherProgramTestApp";

}  // namespace

// What makes a folder another program's: its settings file or its uninstall entry; never this
// program's own, and never a file that only looks like a settings file.
TEST(FindOtherProgram, SettingsFileOrEntryOfAnotherProgram) {
    TempFolder dir;
    SetupContext context;
    context.AppTitle = "OtherProgramTestApp";
    const std::string folder = dir.Path();
    const std::string unspelledFolder = folder.substr(0, folder.size() - 1);  // no trailing backslash
    struct Case {
        const char* what;
        std::string settingsFile;   // written into the folder when not empty
        std::string entryLocation;  // the other entry's InstallLocation when not empty
        std::string ownLocation;    // this program's entry's InstallLocation when not empty
        bool other;
        const char* name;
    } cases[] = {
        {"empty folder", "", "", "", false, ""},
        {"own settings file", "[Settings]\nAppTitle=otherprogramtestapp\n", "", "", false, ""},
        {"another's settings file", "[Settings]\nAppTitle=ProdA\nProduct=Product A\n", "", "", true, "Product A"},
        {"another's, without Product", "[Settings]\nAppTitle=ProdA\n", "", "", true, "ProdA"},
        {"a driver's .INF", "[Version]\nSignature=\"$Windows NT$\"\n", "", "", false, ""},
        {"another's entry", "", folder, "", true, "Other Display Name"},
        {"another's entry, other spelling", "", unspelledFolder, "", true, "Other Display Name"},
        {"own entry", "", "", folder, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA((folder + "PRODA.INF").c_str());
        DeleteRegTree(HKEY_LOCAL_MACHINE, kOtherEntry);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kOwnEntry);
        if (!c.settingsFile.empty())
            WriteFileBytes(folder + "PRODA.INF", c.settingsFile);
        if (!c.entryLocation.empty()) {
            WriteRegString(HKEY_LOCAL_MACHINE, kOtherEntry, "DisplayName", "Other Display Name");
            WriteRegString(HKEY_LOCAL_MACHINE, kOtherEntry, "InstallLocation", c.entryLocation);
        }
        if (!c.ownLocation.empty())
            WriteRegString(HKEY_LOCAL_MACHINE, kOwnEntry, "InstallLocation", c.ownLocation);
        CString other;
        EXPECT_EQ(c.other, FindOtherProgram(context, folder.c_str(), other));
        if (c.other) {
            EXPECT_EQ(std::string(c.name), static_cast<const char*>(other));
        }
    }
    DeleteRegTree(HKEY_LOCAL_MACHINE, kOtherEntry);
    DeleteRegTree(HKEY_LOCAL_MACHINE, kOwnEntry);
}
