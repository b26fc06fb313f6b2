// The folders no application is installed into, decided on names, and this system's list of them.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include "app/RefusedFolder.h"
#include "support/TestSupport.h"

using namespace testing_support;

TEST(IsRefusedInstallFolder, DriveRootsAndSystemFoldersByName) {
    RefusedFolders refused;
    // Entries are given with and without a closing backslash, and both spellings must match alike.
    refused.withAllBelow.AddTail("C:\\Windows");
    refused.withAllBelow.AddTail("D:\\Terminal\\Windows\\");
    refused.themselves.AddTail("C:\\Program Files\\");
    refused.themselves.AddTail("C:\\Program Files (x86)\\");
    refused.themselves.AddTail("C:\\Users\\");
    refused.themselves.AddTail("C:\\Users\\Mika\\");
    // 表 (0x95 0x5C) ends in a backslash byte in code page 932; in other code pages it is two letters.
    refused.themselves.AddTail("C:\\\x95\x5C\\");
    struct Case { const char* folder; bool refused; } cases[] = {
        {"C:\\", true},
        {"c:\\", true},
        {"C:", true},
        {"Z:\\\\", true},
        {"\\\\server\\share\\", true},
        {"\\\\server\\share", true},
        {"\\\\server\\", true},
        {"\\\\?\\C:\\", true},
        {"\\\\?\\UNC\\server\\share\\", true},
        {"\\\\server\\share\\App\\", false},
        {"C:\\App\\", false},
        {"C:\\Windows\\", true},
        {"C:\\WINDOWS", true},
        {"c:\\windows\\system32\\", true},
        {"C:\\Windows\\Pub\\App\\", true},
        {"\\\\?\\C:\\Windows\\App\\", true},
        {"D:\\Terminal\\Windows\\App\\", true},
        {"C:\\WindowsApps\\", false},   // a name that only begins like it
        {"C:\\Windows.old\\", false},
        {"C:\\Program Files\\", true},
        {"C:\\program files", true},
        {"C:\\Program Files (x86)\\", true},
        {"C:\\Program Files\\Pub\\App\\", false},
        {"C:\\Program Files (x86)\\Pub\\", false},
        {"C:\\Program Filesx\\", false},
        {"C:\\Users\\", true},
        {"C:\\Users\\Mika\\", true},
        {"C:\\USERS\\MIKA", true},
        {"C:\\Users\\Mika\\Apps\\", false},
        {"C:\\Users\\Public\\", false},
        {"C:\\\x95\x5C\\", true},
        {"C:\\\x95\x5C\\App\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.refused, IsRefusedInstallFolder(c.folder, refused)) << c.folder;
}

// The overload without lists has to find this machine's folders itself, so the expected paths are
// asked of Windows here.
TEST(IsRefusedInstallFolder, ThisSystemsFolders) {
    char windows[MAX_PATH] = "";
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    std::string programFiles = SpecialFolder(CSIDL_PROGRAM_FILES);
    std::string profile = SpecialFolder(CSIDL_PROFILE);
    ASSERT_FALSE(programFiles.empty());
    ASSERT_FALSE(profile.empty());
    std::string profiles = profile.substr(0, profile.find_last_of('\\', profile.size() - 2) + 1);
    // The short form of the program-files folder names it as well.
    char shortForm[MAX_PATH] = "";
    ASSERT_GT(GetShortPathNameA(programFiles.c_str(), shortForm, MAX_PATH), 0u);
    TempFolder dir;
    // The first three characters of the Windows folder are its drive root, such as C:\.
    // GetWindowsDirectoryA leaves off the closing backslash, so the subfolders add one, whereas
    // programFiles and profile already end in it.
    struct Case { std::string folder; bool refused; } cases[] = {
        {std::string(windows, 3), true},
        {windows, true},
        {std::string(windows) + "\\system32\\", true},
        {std::string(windows) + "\\Pub App\\New\\", true},
        {programFiles, true},
        {shortForm, true},
        {programFiles + "Pub\\App\\", false},
        {std::string(shortForm) + "Pub\\App\\", false},
        {profile, true},
        {profiles, true},
        {profile + "Apps\\", false},
        {dir.Path(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.refused, IsRefusedInstallFolder(c.folder.c_str())) << c.folder;
}
