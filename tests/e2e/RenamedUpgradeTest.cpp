// An upgrade whose names changed (another Product, ProgId or set of URL schemes, as when a
// publisher mends a settings file's encoding) leaves nothing of the earlier names behind: the
// earlier shortcuts, group, mail client and URL classes go with the upgrade, what the new
// version still names stays, and the uninstall then leaves nothing of either.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"

using namespace e2e_runs;

namespace {

const char kApp[] = "RenameApp";

std::string Version(const std::string& product, const std::string& progId, const std::string& schemes) {
    return "[Settings]\nAppTitle=" + std::string(kApp) + "\nVender=Install Tests\nProduct=" + product +
           "\nSendTo=1\nClient=Mail\nUninstMessage=Bye\n[Capabilities]\nUrlAssociations=" + schemes +
           "\nProgId=" + progId + "\n[Files]\nFile0=Mail.exe\n[Group]\nItem0=Mail.exe>" + product + "\n";
}

// What the install of product, progId and schemes writes outside its folder, each there or not.
std::vector<std::string> Outside(const std::string& product, const std::string& progId,
                                 const std::vector<std::string>& schemes) {
    std::vector<std::string> found;
    if (PathExists(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + product + ".lnk"))
        found.push_back("desktop " + product);
    if (IsDirectory(SpecialFolder(CSIDL_PROGRAMS) + product))
        found.push_back("group " + product);
    if (PathExists(SpecialFolder(CSIDL_SENDTO) + product + ".lnk"))
        found.push_back("send to " + product);
    if (RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\" + product))
        found.push_back("mail client " + product);
    for (const std::string& scheme : schemes)
        if (RegKeyExists(HKEY_CLASSES_ROOT, progId + ".Url." + scheme))
            found.push_back("class " + progId + ".Url." + scheme);
    return found;
}

class RenamedUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override {
        CleanUp(kApp);
        for (const char* product : {"Old Mail", "New Mail"}) {
            DeleteFileA((SpecialFolder(CSIDL_DESKTOPDIRECTORY) + product + ".lnk").c_str());
            DeleteFileA((SpecialFolder(CSIDL_SENDTO) + product + ".lnk").c_str());
            RemoveTree(SpecialFolder(CSIDL_PROGRAMS) + product);
            DeleteRegTree(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Clients\\Mail\\") + product);
        }
        for (const char* name : {"OldProg.Url.mailto", "OldProg.Url.news", "NewProg.Url.mailto", "ThirdProg.Url.mailto"})
            DeleteRegTree(HKEY_CLASSES_ROOT, name);
    }
    void Install(const std::string& settings, const char* folder) {
        FixtureApp package = MakeFixtureApp(dir / folder, settings, {{"Mail.exe", std::string("mail ") + folder}});
        robot::Process process;
        ASSERT_TRUE(process.Start(package.setupExe, "s", package.folder));
        ASSERT_EQ(0u, FinishRun(process, true)) << folder;
    }
    TempFolder dir{"renamed-upgrade"};
};

TEST_F(RenamedUpgradeTest, TheEarlierNamesGoWithTheUpgradeAndTheRestWithTheUninstall) {
    const std::vector<std::string> schemes = {"mailto", "news"};
    Install(Version("Old Mail", "OldProg", "mailto,news"), "v1");
    EXPECT_EQ((std::vector<std::string>{"desktop Old Mail", "group Old Mail", "send to Old Mail", "mail client Old Mail",
                                        "class OldProg.Url.mailto", "class OldProg.Url.news"}),
              Outside("Old Mail", "OldProg", schemes));

    // Another Product and ProgId, one scheme fewer: nothing of the earlier names stays.
    Install(Version("New Mail", "NewProg", "mailto"), "v2");
    EXPECT_TRUE(Outside("Old Mail", "OldProg", schemes).empty());
    EXPECT_EQ((std::vector<std::string>{"desktop New Mail", "group New Mail", "send to New Mail", "mail client New Mail",
                                        "class NewProg.Url.mailto"}),
              Outside("New Mail", "NewProg", schemes));

    // Only the ProgId changes: the shortcuts and the client stay, the old class goes.
    Install(Version("New Mail", "ThirdProg", "mailto"), "v3");
    EXPECT_TRUE(Outside("New Mail", "NewProg", schemes).size() == 4);
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "NewProg.Url.mailto"));
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "ThirdProg.Url.mailto"));

    robot::Process uninstall;
    std::string quiet =
        ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "QuietUninstallString", ProgramUnderTestView()).bytes.c_str();
    ASSERT_TRUE(uninstall.StartCommandLine(quiet));
    DWORD code = 99;
    EXPECT_TRUE(uninstall.WaitForExit(&code, 60000));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(Outside("New Mail", "ThirdProg", schemes).empty());
    EXPECT_TRUE(Outside("Old Mail", "OldProg", schemes).empty());
}

}  // namespace
