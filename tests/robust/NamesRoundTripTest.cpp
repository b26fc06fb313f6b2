// Odd and long names through a silent install and an uninstall of the real program: no crash,
// and afterwards nothing of the application is left and nothing above it was touched.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <functional>
#include <string>
#include <vector>
#include "install/InstallFixture.h"
#include "robot/Robot.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kEntries = std::string(kUninstallKey) + "\\";

struct Names {
    std::string appTitle = "NamesApp", vender = "Names Pub", product = "Names Mail", client = "Mail",
                progId = "NamesProg", urls = "mailto,news", mapi = "NamesMapi.dll", description = "Names mail",
                message = "Bye";
    std::vector<std::string> files = {"Mail.exe", "NamesMapi.dll", "Readme.txt"};
    std::vector<std::string> items = {"Mail.exe>Names Mail", "Readme.txt"};

    std::string Settings() const {
        std::string s = "[Settings]\nAppTitle=" + appTitle + "\nVender=" + vender + "\nProduct=" + product +
                        "\nSendTo=1\nClient=" + client + "\nMAPI=" + mapi + "\nUninstMessage=" + message +
                        "\n[Capabilities]\nDescription=" + description + "\nUrlAssociations=" + urls +
                        "\nProgId=" + progId + "\n[Files]\n";
        for (size_t i = 0; i < files.size(); ++i)
            s += "File" + std::to_string(i) + "=" + files[i] + "\n";
        s += "[Group]\n";
        for (size_t i = 0; i < items.size(); ++i)
            s += "Item" + std::to_string(i) + "=" + items[i] + "\n";
        return s;
    }
};

struct Row {
    const char* label;
    std::function<void(Names&)> change;
    // The install's exit code when it installs nothing: 3, a file cannot be placed and the run
    // takes itself back; 4, a name the program refuses (a broken package), nothing is changed.
    DWORD refusedWith = 0;
};

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && lstrcmpiA(text.substr(0, start.size()).c_str(), start.c_str()) == 0;
}

class NamesRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        // What Windows has before any install, and the shell folders the program asks for.
        for (const char* key : {"SOFTWARE\\Clients\\Mail", "Software\\RegisteredApplications"})
            CreateKey(HKEY_LOCAL_MACHINE, key);
        CreateKey(HKEY_CURRENT_USER, kUnreadMailKey);
        char path[MAX_PATH];
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
                          CSIDL_SENDTO, CSIDL_PROGRAM_FILES})
            SHGetSpecialFolderPathA(NULL, path, csidl, TRUE);
    }

    static void CreateKey(HKEY root, const char* path) {
        HKEY key;
        if (RegCreateKeyExA(root, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) == ERROR_SUCCESS)
            RegCloseKey(key);
    }

    // The parents the program writes below, the shell folders and drive C: with this test's folder.
    snapshot::Entries Snap() {
        snapshot::Entries state;
        snapshot::AddFolder("C:\\", dir.Path(), state, {"C:\\windows\\", "C:\\ProgramData\\Microsoft\\"});
        snapshot::AddBranch(HKEY_LOCAL_MACHINE, "SOFTWARE", "HKLM\\SOFTWARE", state, 1);
        for (const char* parent : {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "SOFTWARE\\Clients",
                                   "SOFTWARE\\RegisteredApplications"})
            snapshot::AddBranch(HKEY_LOCAL_MACHINE, parent, std::string("HKLM\\") + parent, state);
        snapshot::AddBranch(HKEY_CURRENT_USER, "SOFTWARE", "HKCU\\SOFTWARE", state, 2);
        snapshot::AddBranch(HKEY_CURRENT_USER, kUnreadMailKey, std::string("HKCU\\") + kUnreadMailKey, state);
        snapshot::AddBranch(HKEY_CLASSES_ROOT, "", "HKCR", state, 1);
        return state;
    }

    // What may stay: the setup program (deleted at the next start), the folders it lies in,
    // and the publisher's own per-user key.
    bool MayStay(const std::string& entry, const Names& names) const {
        // The setup program, moved aside until the next start.
        if (entry == target + MovedAsideProgram(target) && entry != target)
            return true;
        if (entry.back() == '\\' && StartsWithNoCase(entry, dir.Path()) && StartsWithNoCase(target, entry))
            return true;
        if (entry == std::string("HKCU\\SOFTWARE\\") + names.vender + "\\")
            return true;
        return false;
    }

    // The application's user data that the uninstall must find again.
    void UseTheApplication(const Names& names) {
        WriteRegString(HKEY_CURRENT_USER, "Software\\" + names.vender + "\\" + names.appTitle + "\\Options", "Folder",
                       target);
        WriteRegString(HKEY_CURRENT_USER, std::string(kUnreadMailKey) + "\\names@example.com", "Application",
                       "C:\\Elsewhere\\" + names.vender + "\\" + names.appTitle + "\\Mail.exe");
    }

    void RoundTrip(const Row& row) {
        Names names;
        row.change(names);
        SCOPED_TRACE(row.label);
        TempFolder source{"names-source"};
        FixtureApp app = MakeFixtureApp(source.Path(), names.Settings(),
                                        {{"Mail.exe", "mail"}, {"NamesMapi.dll", "mapi"}, {"Readme.txt", "readme"}});
        // An empty stores' key that an earlier test left would go with this uninstall.
        install_fixture::RemoveEmptyStoreRoot();
        snapshot::Entries before = Snap();
        // An earlier install's entry makes the silent install use this test's folder.
        WriteRegString(HKEY_LOCAL_MACHINE, kEntries + names.appTitle, "UninstallString", target + "SETUP.EXE u",
                       ProgramUnderTestView());

        robot::Process install;
        ASSERT_TRUE(install.Start(app.setupExe, "s", app.folder)) << "error " << GetLastError();
        DWORD code = 0;
        ASSERT_TRUE(robot::RunToEnd(install, &code)) << "the install did not end";
        EXPECT_LT(code, 0xC0000000u) << "the install crashed: " << std::hex << code;
        if (row.refusedWith) {
            EXPECT_EQ(row.refusedWith, code);
            EXPECT_FALSE(PathExists(target + "SETUP.EXE"));
            // The entry this test wrote is as it was; nothing else may stay.
            DeleteRegTree(HKEY_LOCAL_MACHINE, kEntries + names.appTitle, ProgramUnderTestView());
        } else {
            ASSERT_TRUE(PathExists(target + "SETUP.EXE"));
            UseTheApplication(names);
            robot::Process uninstall;
            ASSERT_TRUE(uninstall.Start(target + "SETUP.EXE", "u", target)) << "error " << GetLastError();
            ASSERT_TRUE(robot::RunToEnd(uninstall, &code)) << "the uninstall did not end";
            EXPECT_EQ(0u, code) << "the uninstall crashed or stopped: " << std::hex << code;
        }

        snapshot::Difference difference = snapshot::Compare(before, Snap());
        std::vector<std::string> left;
        for (const auto& entry : difference.added)
            if (!MayStay(entry, names))
                left.push_back(entry);
        difference.added = left;
        EXPECT_TRUE(difference.Empty()) << "left behind or touched:\n" << snapshot::Describe(difference);

        // Whatever a failed row left, so that the next one starts clean.
        DeleteRegTree(HKEY_CURRENT_USER, "Software\\" + names.vender);
        DeleteRegTree(HKEY_CURRENT_USER, std::string(kUnreadMailKey) + "\\names@example.com");
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntries + names.appTitle, ProgramUnderTestView());
        RemoveTree(target);
    }

    TempFolder dir{"names"};
    std::string target = dir / "Target\\";
};

TEST_F(NamesRoundTrip, WhatTheInstallWritesTheUninstallRemoves) {
    const Row rows[] = {
        {"plain names", [](Names&) {}},
        // No file may be named so: neither can the default folder <Vender>\<AppTitle>.
        {"AppTitle with wildcards", [](Names& n) { n.appTitle = "App*Star?"; }, 4},
        {"Vender with wildcards", [](Names& n) { n.vender = "Pub*?"; }, 4},
        {"Product with a slash", [](Names& n) { n.product = "Mail/Post"; }},
        {"Product with wildcards", [](Names& n) { n.product = "Mail*?"; }},
        {"Product of dots", [](Names& n) { n.product = "..."; }},
        {"ProgId with a slash and wildcards", [](Names& n) { n.progId = "Prog/Id*?"; }},
        {"schemes with slash, wildcards and blanks",
         [](Names& n) { n.urls = "web/cal,x*y,a?b, ,mailto, news, "; }},
        {"Client naming a key below another", [](Names& n) { n.client = "Mail\\Other"; }},
        {"Client of dots", [](Names& n) { n.client = ".."; }},
        {"group links in a subfolder", [](Names& n) { n.items = {"Mail.exe>Sub\\Names Link"}; }},
    };
    for (const auto& row : rows)
        RoundTrip(row);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Other"));
}

TEST_F(NamesRoundTrip, LongValuesNeverCrashAndNeverOrphan) {
    const std::string deep = std::string(120, 'd') + "\\" + std::string(120, 'e') + "\\" + std::string(60, 'f');
    const Row rows[] = {
        {"Product of 255", [](Names& n) { n.product = std::string(255, 'p'); }},
        {"Product of 300", [](Names& n) { n.product = std::string(300, 'p'); }},
        {"Product of 1000", [](Names& n) { n.product = std::string(1000, 'p'); }},
        {"ProgId of 300", [](Names& n) { n.progId = std::string(300, 'i'); }},
        {"a scheme of 300", [](Names& n) { n.urls = "mailto," + std::string(300, 's'); }},
        {"Client of 300", [](Names& n) { n.client = std::string(300, 'c'); }},
        {"MAPI of 4000", [](Names& n) { n.mapi = std::string(4000, 'm'); }},
        {"a file target deeper than MAX_PATH", [&](Names& n) { n.files.push_back("Readme.txt>" + deep); }, 3},
        {"a file source longer than MAX_PATH", [](Names& n) { n.files.push_back(std::string(300, 'r')); }},
        {"a group link longer than MAX_PATH", [](Names& n) { n.items.push_back("Mail.exe>" + std::string(300, 'l')); }},
        {"every other field 40,000",
         [](Names& n) {
             const std::string huge(40000, 'h');
             n.product = n.client = n.progId = n.urls = n.mapi = n.description = n.message = huge;
             n.files.push_back(huge);
             n.items = {huge, "Mail.exe>" + huge};
         }},
    };
    for (const auto& row : rows)
        RoundTrip(row);
}

}  // namespace
