// Install and uninstall with the real program, driven like a user; afterwards the registry
// and drive C: hold only what must stay.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "res/resource.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"
#include "uninstall/PendingRenames.h"
#include "support/Snapshot.h"

using namespace testing_support;

namespace {

const char kVender[] = "RoundTrip Pub";
const char kProduct[] = "RoundTrip Mail";
const std::string kEntry = std::string(kUninstallKey) + "\\RoundTripApp";
const char kSettings[] =
    "[Settings]\nAppTitle=RoundTripApp\nVender=RoundTrip Pub\nProduct=RoundTrip Mail\nSendTo=1\nClient=Mail\n"
    "MAPI=mapitrip.dll\nUninstMessage=Round trip done.\\Bye.\n"
    "[Capabilities]\nDescription=Mail for the round trip\nUrlAssociations=mailto,news\nProgId=RoundTrip\n"
    "[Files]\nFile0=RoundTrip.exe\nFile1=mapitrip.dll\nFile2=Help.hlp\nFile3=Guide.chm\nFile4=tool.exe>bin\\tool.exe\n"
    "File5=Notes.txt\n"
    "[Group]\nItem0=RoundTrip.exe>RoundTrip Mail\nItem1=Notes.txt\n";

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && lstrcmpiA(text.substr(0, start.size()).c_str(), start.c_str()) == 0;
}
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && lstrcmpiA(text.substr(text.size() - end.size()).c_str(), end.c_str()) == 0;
}

class RoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What Windows has before any install, and the shell folders the program asks for.
        CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail");
        CreateKey(HKEY_CURRENT_USER, kUnreadMailKey);
        char path[MAX_PATH];
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
                          CSIDL_SENDTO, CSIDL_PROGRAM_FILES})
            SHGetSpecialFolderPathA(NULL, path, csidl, TRUE);
    }
    // Whatever a failed run left, so that the next one starts clean.
    void TearDown() override {
        for (const auto& hive : UserHives())
            DeleteRegTree(HKEY_USERS, hive + "\\Software\\" + kVender);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Clients\\Mail\\") + kProduct, ProgramUnderTestView());
        DeleteRegTree(HKEY_CLASSES_ROOT, "RoundTrip.Url.mailto");
        DeleteRegTree(HKEY_CLASSES_ROOT, "RoundTrip.Url.news");
        DeleteRegTree(HKEY_CURRENT_USER, std::string(kUnreadMailKey) + "\\trip@example.com");
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\RegisteredApplications", 0,
                          KEY_ALL_ACCESS | ProgramUnderTestView(), &key) == 0) {
            RegDeleteValueA(key, kProduct);
            RegCloseKey(key);
        }
        std::string sendTo = SpecialFolder(CSIDL_SENDTO);
        DeleteFileA((sendTo + "RoundTrip.lnk").c_str());
        DeleteFileA((sendTo + kProduct + ".lnk").c_str());
        for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY})
            DeleteFileA((SpecialFolder(csidl) + kProduct + ".lnk").c_str());
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS})
            RemoveTree(SpecialFolder(csidl) + kProduct);
    }

    static void CreateKey(HKEY root, const char* path) {
        HKEY key;
        if (RegCreateKeyExA(root, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) == ERROR_SUCCESS)
            RegCloseKey(key);
    }

    // Runs the dialog with every option, the folder typed in; dismisses the boxes that follow.
    void Install(bool allUsers) {
        robot::Process process;
        ASSERT_TRUE(process.Start(source.setupExe, "", source.folder));
        HWND dialog = process.WaitForDialog("Setup");
        ASSERT_NE(nullptr, dialog);
        robot::SetControlText(dialog, IDC_INSTALL_DIR, target);
        for (int id : {IDC_START_MENU, IDC_DESKTOP, IDC_SEND_TO})
            robot::SetChecked(dialog, id, true);
        robot::SetChecked(dialog, IDC_ALL_USERS, allUsers);
        robot::Press(dialog, IDOK);
        ASSERT_TRUE(robot::WaitFor(
            [&] {
                for (HWND window : process.Windows())
                    if (robot::IsMessageBox(window)) {
                        boxes.push_back(robot::ReadMessageBox(window).text);
                        robot::Press(window, IDOK);
                        robot::WaitUntilGone(window);
                    }
                return !process.Running();
            },
            60000));
        DWORD code = 99;
        process.WaitForExit(&code);
        EXPECT_EQ(0u, code);
    }

    // What the application and its user add after the install, which the uninstall must find.
    void UseTheApplication(bool allUsers) {
        for (const auto& hive : UserHives())
            WriteRegString(HKEY_USERS, hive + "\\Software\\" + kVender + "\\RoundTripApp\\Options", "Folder", target);
        WriteRegString(HKEY_CURRENT_USER, std::string(kUnreadMailKey) + "\\trip@example.com", "Application",
                       target + "RoundTrip.exe");
        WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\RoundTrip Mail\\Protocols\\mailto\\shell\\open\\command",
                       "", "\"" + target + "RoundTrip.exe\" \"%1\"", ProgramUnderTestView());
        WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\RoundTrip Mail\\Capabilities\\UrlAssociations",
                       "mailto", "RoundTrip.Url.mailto", ProgramUnderTestView());
        WriteRegString(HKEY_CLASSES_ROOT, "RoundTrip.Url.mailto\\shell\\open\\command", "", "x");
        WriteRegString(HKEY_CLASSES_ROOT, "RoundTrip.Url.news\\DefaultIcon", "", "x");
        WriteRegString(HKEY_LOCAL_MACHINE, "Software\\RegisteredApplications", kProduct,
                       "SOFTWARE\\Clients\\Mail\\RoundTrip Mail\\Capabilities", ProgramUnderTestView());
        std::string sendTo = SpecialFolder(CSIDL_SENDTO);
        std::string desktop = SpecialFolder(allUsers ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY);
        std::string programs = SpecialFolder(allUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS);
        for (const std::string& file : {sendTo + "RoundTrip.lnk", sendTo + kProduct + ".lnk", desktop + kProduct + ".lnk",
                                        programs + kProduct + "\\" + kProduct + ".lnk",
                                        programs + kProduct + "\\Notes.txt.lnk", target + "Help.gid", target + "Guide.chw"})
            if (!PathExists(file))
                WriteFileBytes(file, "made by the application");
    }

    // The uninstall command exactly as the list of installed programs runs it: the stored text
    // as the command line, no program name. A program planted at the path's first blank
    // ("My Apps") must not be the one that runs.
    void StartUninstall(robot::Process& process, HWND* confirmation) {
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        ASSERT_TRUE(command.exists);
        std::string text = command.bytes.c_str();
        ASSERT_EQ("\"" + target + "SETUP.EXE\" u", text);
        ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), decoy.c_str(), FALSE));
        ASSERT_TRUE(process.StartCommandLine(text));
        *confirmation = process.WaitForMessageBox();
        DeleteFileA(decoy.c_str());
        EXPECT_FALSE(PathExists(dir / "started.txt")) << "the planted program ran";
        DeleteFileA((dir / "started.txt").c_str());
        ASSERT_NE(nullptr, *confirmation);
        ASSERT_EQ("This will uninstall the program.\nIs it OK to continue?", robot::ReadMessageBox(*confirmation).text);
    }

    // What may stay: the publisher's keys, the setup program and its folders, pending their removal.
    bool MayStay(const std::string& entry) const {
        if (StartsWithNoCase(entry, "HKU\\") || StartsWithNoCase(entry, "HKCU\\"))
            return EndsWithNoCase(entry, std::string("\\Software\\") + kVender + "\\");
        if (entry == aside)
            return true;
        bool folder = entry.back() == '\\';
        bool aboveTarget = StartsWithNoCase(entry, dir.Path()) && StartsWithNoCase(target, entry);
        return folder && (aboveTarget || StartsWithNoCase(entry, target));
    }

    // The one file in target that the install did not place: the setup program moved aside.
    std::string AsideFile() const {
        std::string name = MovedAsideProgram(target);
        return name.empty() ? "" : target + name;
    }

    void RoundTrip(bool allUsers, bool tryCancel) {
        snapshot::Entries before = snapshot::Take(dir.Path());
        Install(allUsers);
        ASSERT_TRUE(PathExists(target + "SETUP.EXE"));
        UseTheApplication(allUsers);
        snapshot::Entries installed = snapshot::Take(dir.Path());
        snapshot::Difference added = snapshot::Compare(before, installed);
        EXPECT_TRUE(added.removed.empty()) << snapshot::Describe(added);

        PendingRenames pending;
        if (tryCancel) {
            robot::Process process;
            HWND confirmation = NULL;
            StartUninstall(process, &confirmation);
            robot::Press(confirmation, IDCANCEL);
            DWORD code = 99;
            ASSERT_TRUE(process.WaitForExit(&code));
            EXPECT_EQ(1u, code);
            snapshot::Difference difference = snapshot::Compare(installed, snapshot::Take(dir.Path()));
            EXPECT_TRUE(difference.Empty()) << "cancel changed:\n" << snapshot::Describe(difference);
            EXPECT_EQ(0, pending.AddedDeletions(target + "SETUP.EXE"));
        }

        robot::Process process;
        HWND confirmation = NULL;
        StartUninstall(process, &confirmation);
        robot::Press(confirmation, IDOK);
        HWND final = process.WaitForWindow([&](HWND w) { return robot::IsMessageBox(w) && w != confirmation; });
        ASSERT_NE(nullptr, final);
        robot::MessageBoxInfo info = robot::ReadMessageBox(final);
        EXPECT_EQ("Round trip done.\nBye.", info.text);
        EXPECT_EQ(std::vector<int>{IDOK}, info.buttonIds);
        robot::Press(final, IDOK);
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code);
        aside = AsideFile();
        EXPECT_FALSE(aside.empty());

        snapshot::Difference difference = snapshot::Compare(before, snapshot::Take(dir.Path()));
        std::vector<std::string> unexpected;
        for (const auto& entry : difference.added)
            if (!MayStay(entry))
                unexpected.push_back(entry);
        difference.added = unexpected;
        EXPECT_TRUE(difference.Empty()) << "left behind or changed:\n" << snapshot::Describe(difference);
        // The setup program moved aside, and only that name is deleted at the next start.
        EXPECT_FALSE(PathExists(target + "SETUP.EXE"));
        EXPECT_EQ(0, pending.AddedDeletions(target + "SETUP.EXE"));
        std::vector<std::string> deletions = pending.AddedDeletionsIn(target);
        ASSERT_EQ(1u, deletions.size());
        EXPECT_EQ(aside, deletions[0]);
        EXPECT_TRUE(PathExists(target + "bin\\"));
    }

    TempFolder dir{"roundtrip"};
    FixtureApp source = MakeFixtureApp(dir / "Source", kSettings,
                                       {{"RoundTrip.exe", "main"}, {"mapitrip.dll", "mapi"}, {"Help.hlp", "help"},
                                        {"Guide.chm", "guide"}, {"tool.exe", "tool"}, {"Notes.txt", "notes"}});
    std::string target = dir / "My Apps\\RoundTrip Pub\\RoundTripApp\\";
    std::string decoy = dir / "My.exe";
    std::string aside;  // the name the uninstalled setup program moved to
    std::vector<std::string> boxes;
};

TEST_F(RoundTripTest, ForAllUsersWithCancelFirst) { RoundTrip(true, true); }

TEST_F(RoundTripTest, PerUser) { RoundTrip(false, false); }

}  // namespace
