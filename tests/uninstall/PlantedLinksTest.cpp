// Links planted where a user without administrator rights can write (the per-user Start menu,
// an install folder outside Program Files) before the real program removes a folder or a file
// there: the install and the uninstall remove their own things and never what a link leads to.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <functional>
#include <string>
#include <vector>
#include "install/InstallFixture.h"
#include "support/UnixLink.h"
#include "uninstall/PendingRenames.h"

using namespace install_fixture;

namespace {

const char kApp[] = "PlantedLinksApp";
const char kProduct[] = "Planted Mail";
const char kSettings[] =
    "[Settings]\nAppTitle=PlantedLinksApp\nVender=Install Tests\nProduct=Planted Mail\n"
    "UninstMessage=Done.\\Thank you.\n"
    "[Files]\nFile0=Mail.exe\nFile1=Help.txt>doc\\Help.txt\nFile2=Mail.ini\n"
    "[Group]\nItem0=Mail.exe>Read Mail\n";

// Seven files and a subfolder that are nobody's business but their owner's; two of them bear
// names of the install's own files.
struct Decoy {
    TempFolder dir{"decoy"};
    std::vector<std::string> files = {"1.txt", "2.txt", "3.txt", "4.txt", "Help.txt", "Mail.exe", "sub\\5.txt"};
    Decoy() {
        for (const std::string& file : files)
            WriteFileBytes(dir / file, "decoy " + file);
    }
    std::string Folder() const { return dir.Path().substr(0, dir.Path().size() - 1); }
    void ExpectWhole() const {
        EXPECT_EQ(files, FilesBelow(dir.Path()));
        for (const std::string& file : files)
            EXPECT_EQ("decoy " + file, ReadFileBytes(dir / file)) << file;
    }
};

struct Places {
    std::string target = ProposedFolder(kApp);
    std::string userGroup = SpecialFolder(CSIDL_PROGRAMS) + kProduct;
    std::string commonGroup = SpecialFolder(CSIDL_COMMON_PROGRAMS) + kProduct;
    std::string userDesktopLink = SpecialFolder(CSIDL_DESKTOPDIRECTORY) + kProduct + ".lnk";
    std::string commonDesktopLink = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + kProduct + ".lnk";
};

struct Case {
    const char* what;
    // Plants before the install; returns the links made.
    std::function<std::vector<std::string>(const Places&, const Decoy&)> beforeInstall;
    // Plants between the install and the uninstall.
    std::function<std::vector<std::string>(const Places&, const Decoy&)> beforeUninstall;
    bool subfolderIsLink;
};

std::vector<std::string> Nothing(const Places&, const Decoy&) { return {}; }

std::vector<std::string> LinkInUserGroup(const Places& at, const Decoy& decoy) {
    std::string link = at.userGroup + "\\link";
    EXPECT_TRUE(MakeUnixLink(link, decoy.Folder()));
    return {link};
}

std::vector<std::string> UserGroupIsALink(const Places& at, const Decoy& decoy) {
    RemoveTree(at.userGroup);  // holds only the program's shortcut
    EXPECT_TRUE(MakeUnixLink(at.userGroup, decoy.Folder()));
    return {at.userGroup};
}

std::vector<std::string> SubfolderIsALink(const Places& at, const Decoy& decoy) {
    std::string doc = at.target + "doc";
    RemoveTree(doc);  // holds only the install's Help.txt
    EXPECT_TRUE(MakeUnixLink(doc, decoy.Folder()));
    return {doc};
}

std::vector<std::string> InstalledFileIsALink(const Places& at, const Decoy& decoy) {
    std::string program = at.target + "Mail.exe";
    DeleteFileA(program.c_str());
    EXPECT_TRUE(MakeUnixLink(program, decoy.dir / "Mail.exe"));
    return {program};
}

// An earlier all-users install left its group; a link was put in it since.
std::vector<std::string> LinkInCommonGroup(const Places& at, const Decoy& decoy) {
    WriteFileBytes(at.commonGroup + "\\Read Mail.lnk", "old shortcut");
    std::string link = at.commonGroup + "\\link";
    EXPECT_TRUE(MakeUnixLink(link, decoy.Folder()));
    return {link};
}

// An earlier per-user install left its group; the all-users desktop shortcut makes the silent
// install go to all users, which removes the per-user group.
std::vector<std::string> LinkInUserGroupBeforeAllUsersInstall(const Places& at, const Decoy& decoy) {
    WriteFileBytes(at.commonDesktopLink, "earlier all-users shortcut");
    WriteFileBytes(at.userGroup + "\\Read Mail.lnk", "old shortcut");
    return LinkInUserGroup(at, decoy);
}

class PlantedLinksTest : public ::testing::Test {
protected:
    void TearDown() override { CleanUpAll(); }
    // Links first: the test's own removal would follow them.
    void CleanUpAll() {
        links.insert(links.end(), {at.target + "doc", at.target + "Mail.exe", at.userGroup + "\\link",
                                   at.commonGroup + "\\link", at.userGroup});
        for (const std::string& link : links)
            RemoveUnixLink(link);
        links.clear();
        RemoveTree(at.userGroup);
        RemoveTree(at.commonGroup);
        DeleteFileA(at.userDesktopLink.c_str());
        DeleteFileA(at.commonDesktopLink.c_str());
        CleanUp(kApp);
    }

    Places at;
    PendingRenames pending;
    TempFolder dir{"planted"};
    FixtureApp app = MakeFixtureApp(dir / "App", kSettings,
                                    {{"Mail.exe", "mail program"}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
    std::vector<std::string> links;
};

TEST_F(PlantedLinksTest, NothingBehindALinkIsRemoved) {
    const Case cases[] = {
        {"a link inside the per-user group folder", Nothing, LinkInUserGroup, false},
        {"the per-user group folder itself a link", Nothing, UserGroupIsALink, false},
        {"an install subfolder replaced by a link", Nothing, SubfolderIsALink, true},
        {"a link in the all-users group, removed by a per-user install", LinkInCommonGroup, Nothing, false},
        {"a link in the per-user group, removed by an all-users install", LinkInUserGroupBeforeAllUsersInstall, Nothing,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoy decoy;
        links = c.beforeInstall(at, decoy);

        robot::Process install;
        ASSERT_TRUE(install.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        ASSERT_TRUE(install.WaitForExit(&code, 60000));
        EXPECT_EQ(0u, code);
        decoy.ExpectWhole();
        ExpectInstalled(at.target);
        for (const std::string& group : {at.userGroup, at.commonGroup}) {
            if (PathExists(group + "\\Read Mail.lnk")) {
                EXPECT_NE("old shortcut", ReadFileBytes(group + "\\Read Mail.lnk")) << "the other group stayed";
            }
        }

        for (const std::string& link : c.beforeUninstall(at, decoy))
            links.push_back(link);
        std::string command =
            ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", ProgramUnderTestView()).bytes.c_str();
        robot::Process uninstall;
        ASSERT_TRUE(uninstall.StartCommandLine(command));
        std::vector<std::string> boxes;
        code = 99;
        ASSERT_TRUE(robot::RunToEnd(uninstall, &code, nullptr, 60000, &boxes));
        EXPECT_EQ(0u, code);
        ASSERT_EQ(2u, boxes.size());
        EXPECT_EQ("Done.\nThank you.", boxes[1]);

        decoy.ExpectWhole();
        for (const char* file : {"Mail.exe", "Mail.ini", "SETUP.INF", "SETUP.REC"})
            EXPECT_FALSE(PathExists(at.target + file)) << file;
        if (!c.subfolderIsLink) {
            EXPECT_FALSE(PathExists(at.target + "doc\\Help.txt"));
        }
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
        EXPECT_FALSE(PathExists(at.userDesktopLink));
        EXPECT_FALSE(PathExists(at.commonDesktopLink));
        // The groups are gone, or hold only a link the system could not remove as a link (Wine).
        for (const std::string& group : {at.userGroup, at.commonGroup}) {
            EXPECT_FALSE(PathExists(group + "\\Read Mail.lnk")) << group;
            if (PathExists(group) && !IsFolderLink(group)) {
                EXPECT_EQ(std::vector<std::string>{"link"}, ListFolder(group)) << group;
            }
        }
        CleanUpAll();
    }
}

// Before an upgrade (or a first install into a folder that already holds such a link) a user
// replaces a subfolder of the install by a link to a folder elsewhere, or an installed file by a
// link to a file elsewhere: the install writes, moves and deletes nothing through it, neither a
// new file nor an existing one, and fails as a whole, leaving what was there.
TEST_F(PlantedLinksTest, NothingIsWrittenThroughALinkInTheInstallFolder) {
    struct Upgrade {
        const char* what;
        std::function<std::vector<std::string>(const Places&, const Decoy&)> plant;
        const char* changed;  // the package's file that the upgrade brings anew
        const char* intact;   // an installed file that keeps the first version
    } upgrades[] = {
        {"an install subfolder replaced by a link", SubfolderIsALink, "Help.txt", "Mail.exe"},
        {"an installed file replaced by a link", InstalledFileIsALink, "Mail.exe", "doc\\Help.txt"},
    };
    for (const Upgrade& u : upgrades) {
        SCOPED_TRACE(u.what);
        Decoy decoy;
        WriteFileBytes(app.folder + "Mail.exe", "mail program");
        WriteFileBytes(app.folder + "Help.txt", "help");
        robot::Process first;
        ASSERT_TRUE(first.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        ASSERT_TRUE(first.WaitForExit(&code, 60000));
        ASSERT_EQ(0u, code);
        std::string firstVersion = ReadFileBytes(at.target + u.intact);
        links = u.plant(at, decoy);
        WriteFileBytes(app.folder + u.changed, "version 2");
        robot::Process upgrade;
        ASSERT_TRUE(upgrade.Start(app.setupExe, "s", app.folder));
        code = 99;
        ASSERT_TRUE(upgrade.WaitForExit(&code, 60000));
        EXPECT_EQ(3u, code);
        decoy.ExpectWhole();
        EXPECT_EQ(firstVersion, ReadFileBytes(at.target + u.intact));
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
        EXPECT_FALSE(PathExists(at.target + "SETUP.JNL"));
        CleanUpAll();
    }
}

}  // namespace
