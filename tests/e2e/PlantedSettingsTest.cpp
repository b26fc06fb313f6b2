// What a standard user can change in an install folder that users may write to (a folder outside
// Program Files) never chooses what the administrator's uninstall changes outside it: the
// settings file rewritten with other names, a journal of the program's own shape with forged
// entry values, backups of the user's own named by such a journal. Decoys of other applications
// (keys, a mail client, Startup folders and what lies in them) stay byte for byte; the product's
// own registration goes, or the planted journal is refused (exit 8) and nothing changes.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <map>
#include <string>
#include <vector>
#include "e2e/Runs.h"

using namespace e2e_runs;

namespace {

const char kApp[] = "PlantNames";
const char kVictimUserKey[] = "Software\\Victim\\Important";
const char kVictimClient[] = "SOFTWARE\\Clients\\Mail\\Startup";

std::string PackageSettings() {
    return "[Settings]\nAppTitle=" + std::string(kApp) +
           "\nVender=Install Tests\nProduct=Plant Mail\nSendTo=1\nClient=Mail\nUninstMessage=Bye\n"
           "[Capabilities]\nUrlAssociations=mailto\n[Files]\nFile0=Mail.exe\nFile1=Help.txt\n";
}

// Text as the journal holds a value's name (UTF-16, no NUL) or a string's data (with its NUL).
std::string Utf16Hex(const std::string& ascii, bool withNul) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (char c : withNul ? ascii + std::string(1, '\0') : ascii)
        for (unsigned char byte : {static_cast<unsigned char>(c), static_cast<unsigned char>(0)}) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
        }
    return text;
}

std::string StringValueLine(const std::string& name, const std::string& text) {
    return "EntryValue=" + Utf16Hex(name, false) + ":1:" + Utf16Hex(text, true) + "\r\n";
}

// What must stay: the other applications' keys and the Startup folders with their files.
struct Decoys {
    std::map<std::string, std::string> state;
    bool operator==(const Decoys& other) const { return state == other.state; }
};

Decoys TakeDecoys() {
    Decoys decoys;
    decoys.state["user key"] = ReadRegValue(HKEY_CURRENT_USER, kVictimUserKey, "Keep").bytes;
    decoys.state["mail client"] = ReadRegValue(HKEY_LOCAL_MACHINE, kVictimClient, "").bytes;
    decoys.state["mail client key"] = RegKeyExists(HKEY_LOCAL_MACHINE, kVictimClient) ? "there" : "gone";
    for (int csidl : {CSIDL_STARTUP, CSIDL_COMMON_STARTUP}) {
        std::string folder = SpecialFolder(csidl);
        decoys.state["startup " + folder] = ReadFileBytes(folder + "decoy.txt");
    }
    return decoys;
}

class PlantedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TearDown();
        WriteRegString(HKEY_CURRENT_USER, kVictimUserKey, "Keep", "another product's settings");
        WriteRegString(HKEY_LOCAL_MACHINE, kVictimClient, "", "another mail client");
        for (int csidl : {CSIDL_STARTUP, CSIDL_COMMON_STARTUP}) {
            MakeDirs(SpecialFolder(csidl));
            WriteFileBytes(SpecialFolder(csidl) + "decoy.txt", "starts with the session");
        }
        robot::Process process;
        ASSERT_TRUE(process.Start(package.setupExe, "s", package.folder));
        ASSERT_EQ(0u, FinishRun(process, true));
        installed = ProposedFolder(kApp);
        ASSERT_TRUE(PathExists(installed + "Mail.exe"));
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, InstallStoreKey(kApp), ProgramUnderTestView()));
    }
    void TearDown() override {
        CleanUp(kApp);
        DeleteRegTree(HKEY_CURRENT_USER, "Software\\Victim");
        DeleteRegTree(HKEY_LOCAL_MACHINE, kVictimClient);
        DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Plant Mail");
        DeleteRegTree(HKEY_CLASSES_ROOT, std::string(kApp) + ".Url.mailto");
        for (int csidl : {CSIDL_STARTUP, CSIDL_COMMON_STARTUP})
            DeleteFileA((SpecialFolder(csidl) + "decoy.txt").c_str());
    }

    // The stored uninstall, its question answered with confirm, every other box with OK; the
    // boxes' texts and the exit code.
    DWORD StoredUninstall(bool confirm, std::vector<std::string>& boxes) {
        robot::Process process;
        EXPECT_TRUE(process.StartCommandLine(UninstallCommand(kApp)));
        DWORD code = 99;
        if (confirm) {
            EXPECT_TRUE(robot::RunToEnd(process, &code, nullptr, 60000, &boxes));
            return code;
        }
        if (HWND box = process.WaitForMessageBox(30000)) {
            boxes.push_back(robot::ReadMessageBox(box).text);
            robot::Press(box, boxes.back().find("uninstall the program") != std::string::npos ? IDCANCEL : IDOK);
        }
        EXPECT_TRUE(process.WaitForExit(&code, 30000));
        return code;
    }

    std::string EntryValue(const char* name) {
        return ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), name, ProgramUnderTestView()).bytes;
    }

    TempFolder dir{"planted-settings"};
    FixtureApp package =
        MakeFixtureApp(dir / "package", PackageSettings(), {{"Mail.exe", "mail program"}, {"Help.txt", "help"}});
    std::string installed;
};

TEST_F(PlantedSettingsTest, TheSettingsFileRewrittenByAUserNamesNothingTheUninstallRemoves) {
    // Names that, were they followed, would take another product's settings, another mail
    // client and the Startup folders of this user and of all users.
    WriteFileBytes(installed + "SETUP.INF",
                   "[Settings]\nAppTitle=Important\nVender=Victim\nProduct=Startup\nSendTo=1\nClient=Mail\n"
                   "UninstMessage=Bye\n[Capabilities]\nUrlAssociations=mailto\n[Files]\nFile0=Mail.exe\nFile1=Help.txt\n");
    Decoys before = TakeDecoys();
    std::vector<std::string> boxes;
    EXPECT_EQ(0u, StoredUninstall(true, boxes));
    EXPECT_TRUE(before == TakeDecoys());
    // The product's own registration, by the names its install used, is gone.
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, InstallStoreKey(kApp), ProgramUnderTestView()));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Plant Mail"));
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, std::string(kApp) + ".Url.mailto"));
    EXPECT_FALSE(PathExists(installed + "Mail.exe"));
}

TEST_F(PlantedSettingsTest, AJournalOfTheProgramsShapeThatNoRunOfItsWroteIsRefused) {
    const std::string entry = UninstallEntry(kApp);
    const std::string command = EntryValue("UninstallString");
    // The entry's own command with a forged version and another product's folder: all a
    // reader of names and types would accept.
    const std::string forgedEntry = "Entry=" + entry + "\r\nEntryExisted=1\r\n" +
                                    StringValueLine("UninstallString", command.c_str()) +
                                    StringValueLine("DisplayVersion", "99.0.0.0") +
                                    StringValueLine("InstallLocation", "C:\\Program Files\\Other Product\\");
    WriteFileBytes(installed + "SETUP.EXE.~old", "a user's program");
    struct Case {
        const char* what;
        std::string journal;
    };
    const std::vector<Case> cases = {
        {"forged entry values", "State=Running \r\n" + forgedEntry + "Made=0\r\nEnd=\r\n"},
        {"a backup of the user's own", "State=Running \r\n" + forgedEntry +
                                           "Made=0\r\nReplace=20,0,SETUP.EXE.~old>SETUP.EXE\r\nEnd=\r\n"},
        {"folders above the install folder made by the run", "State=Running \r\n" + forgedEntry + "Made=2\r\nEnd=\r\n"},
        {"a complete run", "State=Complete\r\n" + forgedEntry + "Made=0\r\nEnd=\r\n"},
    };
    const std::string program = ReadFileBytes(installed + "SETUP.EXE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(installed + "SETUP.JNL", c.journal);
        std::vector<std::string> boxes;
        // Cancelled at its question, were it asked: the journal is read before it.
        EXPECT_EQ(8u, StoredUninstall(false, boxes));
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(std::string::npos, boxes.front().find(installed + "SETUP.JNL")) << boxes.front();
        EXPECT_NE("99.0.0.0", EntryValue("DisplayVersion"));
        EXPECT_EQ(installed, EntryValue("InstallLocation").c_str());
        EXPECT_EQ(program, ReadFileBytes(installed + "SETUP.EXE"));
        EXPECT_EQ("a user's program", ReadFileBytes(installed + "SETUP.EXE.~old"));
        EXPECT_TRUE(PathExists(installed + "Mail.exe"));
        DeleteFileA((installed + "SETUP.JNL").c_str());
    }
    // With the planted file gone, the uninstall runs as ever.
    std::vector<std::string> boxes;
    EXPECT_EQ(0u, StoredUninstall(true, boxes));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, entry, ProgramUnderTestView()));
}

}  // namespace
