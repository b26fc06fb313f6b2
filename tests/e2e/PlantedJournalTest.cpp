// A journal that someone else placed in the install folder (a folder outside Program Files that
// users without administrator rights can write to) never steers the program: before the silent
// upgrade, the interactive start and the stored uninstall alike, a journal that breaks any rule
// of the program's own is not acted on (exit 8, or a box naming it), nothing outside the folder
// changes, and the installed version stays whole. A journal cut off while it was written, whose
// lines are all the program's own, is deleted and the run goes on, as after a real kill.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "e2e/JournalLines.h"
#include "e2e/Runs.h"
#include "support/UnixLink.h"

using namespace e2e_runs;
using namespace journal_lines;

namespace {

const char kApp[] = "PlantApp";
const char kDecoys[] = "C:\\planted-decoys\\";
const char kDecoyKey[] = "SOFTWARE\\SetupPlantDecoy";

// What must not change: the installed files, the entry, the decoys and the decoy key.
struct Snapshot {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> values;
    bool operator==(const Snapshot& other) const { return files == other.files && values == other.values; }
};

void CollectFiles(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    for (const std::string& name : ListFolder(folder)) {
        std::string path = folder + name;
        if (name == "SETUP.JNL" || IsFolderLink(path))
            continue;
        if (IsDirectory(path))
            CollectFiles(path + "\\", prefix + name + "\\", files);
        else
            files[prefix + name] = ReadFileBytes(path);
    }
}

Snapshot Take(const std::string& installed) {
    Snapshot snapshot;
    CollectFiles(installed, "installed\\", snapshot.files);
    CollectFiles(kDecoys, "decoys\\", snapshot.files);
    for (const char* name : {"DisplayName", "UninstallString", "DisplayIcon", "InstallLocation"})
        snapshot.values[name] = ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), name, ProgramUnderTestView()).bytes;
    for (const char* name : {"Keep", "Evil"})
        snapshot.values[std::string("decoy ") + name] = ReadRegValue(HKEY_LOCAL_MACHINE, kDecoyKey, name).bytes;
    return snapshot;
}

enum Start { kSilentUpgrade, kInteractive, kStoredUninstall };
const char* const kStartNames[] = {"silent upgrade", "interactive start", "stored uninstall"};

class PlantedJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        TearDown();
        MakeDirs(std::string(kDecoys) + "victim");
        MakeDirs(std::string(kDecoys) + "victimdir_empty");
        MakeDirs(std::string(kDecoys) + "system");
        WriteFileBytes(std::string(kDecoys) + "victim\\important.txt", "important");
        WriteFileBytes(std::string(kDecoys) + "system\\victim.dll", "the system's library");
        WriteFileBytes(std::string(kDecoys) + "payload.dll", "a user's payload");
        WriteFileBytes(std::string(kDecoys) + "journal.txt", "");
        WriteRegString(HKEY_LOCAL_MACHINE, kDecoyKey, "Keep", "a value of the machine");
        ASSERT_TRUE(process.Start(package.setupExe, "s", package.folder));
        ASSERT_EQ(0u, FinishRun(process, true));
        installed = ProposedFolder(kApp);
        ASSERT_TRUE(PathExists(installed + "Mail.exe"));
        // The way up from the install folder to the decoys, for the names that climb.
        for (size_t at = installed.find('\\'); (at = installed.find('\\', at + 1)) != std::string::npos;)
            up += "..\\";
        up += "planted-decoys\\";
    }
    void TearDown() override {
        process.Kill();
        RemoveUnixLink(ProposedFolder(kApp) + "SETUP.JNL");
        RemoveUnixLink(ProposedFolder(kApp) + "linkdir");
        CleanUp(kApp);
        RemoveTree(kDecoys);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kDecoyKey);
    }

    // Starts the program as start says; a box, where one comes, is read into box and confirmed
    // with OK, a question or the dialog with Cancel. The exit code.
    DWORD Run(Start start, std::string& box) {
        bool started = start == kStoredUninstall ? process.StartCommandLine(UninstallCommand(kApp))
                                                 : process.Start(package.setupExe, start == kSilentUpgrade ? "s" : "",
                                                                 package.folder);
        EXPECT_TRUE(started);
        DWORD code = 99;
        if (start == kSilentUpgrade) {
            bool sawWindow = true;
            EXPECT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000));
            EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
            return code;
        }
        HWND window = process.WaitForMessageBox(30000);
        if (!window) {
            // The dialog came: the journal did not stop the start.
            window = process.WaitForDialog(chooser::SetupCaption());
            EXPECT_NE(nullptr, window);
            if (window)
                robot::Press(window, IDCANCEL);
        } else {
            box = robot::ReadMessageBox(window).text;
            robot::Press(window, box.find("uninstall the program") != std::string::npos ? IDCANCEL : IDOK);
        }
        EXPECT_TRUE(process.WaitForExit(&code, 30000));
        return code;
    }

    TempFolder dir{"planted-journal"};
    FixtureApp package = MakeFixtureApp(dir / "package", Settings(kApp),
                                        {{"Mail.exe", "mail program"}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
    robot::Process process;
    std::string installed;
    std::string up;
};

TEST_F(PlantedJournalTest, AJournalThatIsNotTheProgramsOwnIsNeverActedOn) {
    const std::string entry = UninstallEntry(kApp);
    const std::string decoys = kDecoys;
    // The rest of a journal the program could have written: if it were acted on, the installed
    // Mail.exe would go (a file the "run" created).
    auto journal = [&](const std::string& lines, const std::string& made = "Made=0\r\n") {
        return "State=Running \r\n; comment\r\n" + EntryLines(entry) + made + "Create=0,Mail.exe\r\n" + lines +
               "End=\r\n";
    };
    // Every rule before the silent upgrade; a few before the interactive start and the stored
    // uninstall too, which read the journal on the same path.
    struct Case {
        const char* rule;
        std::string text;
        bool everyStart = false;
    };
    const std::string evil = ValueLine("Evil", REG_SZ, Utf16(decoys + "payload.dll", true));
    const std::vector<Case> cases = {
        {"the whole attack",
         "State=Running \r\nEntry=" + std::string(kDecoyKey) + "\r\nEntryExisted=1\r\n" + evil + "Folder=" + decoys +
             "victimdir_empty\r\nCreate=0," + up + "victim\\important.txt\r\nReplace=20,0," + up + "payload.dll>" + up +
             "system\\victim.dll\r\nEnd=\r\n",
         true},
        {"..", journal("Create=0," + up + "victim\\important.txt\r\n")},
        {"a root", journal("Create=0,\\planted-decoys\\victim\\important.txt\r\n")},
        {"a drive", journal("Create=0,C:\\planted-decoys\\victim\\important.txt\r\n")},
        {"a stream", journal("Create=0,Mail.ini::$DATA\r\n")},
        {"a device name", journal("Create=0,doc\\CON.txt\r\n")},
        {"a backup that is no backup's name", journal("Replace=20,0,Help.txt>Mail.ini\r\n")},
        {"Folder= outside", journal("Folder=" + decoys + "victimdir_empty\r\n")},
        {"Made= reaching the drive's root", journal("", "Made=9\r\n")},
        {"Folder= the folder itself", journal("Folder=" + installed.substr(0, installed.size() - 1) + "\r\n")},
        {"Entry= another key",
         "State=Running \r\nEntry=" + std::string(kDecoyKey) + "\r\nEntryExisted=1\r\n" + evil +
             "Create=0,Mail.exe\r\nEnd=\r\n"},
        {"a command naming another program",
         journal(ValueLine("UninstallString", REG_SZ, Utf16("\"" + decoys + "payload.exe\" u", true)))},
        {"a value the program never writes", journal(ValueLine("ModifyPath", REG_SZ, Utf16("x", true)))},
        {"a quiet command naming another program",
         journal(ValueLine("QuietUninstallString", REG_SZ, Utf16("\"" + decoys + "payload.exe\" us", true)))},
        {"a value of the wrong type", journal(ValueLine("NoModify", REG_SZ, Utf16("1", true)))},
        {"attributes of a folder", journal("Replace=10,0,Help.txt.~old>Help.txt\r\n")},
        {"a count out of range", journal("Create=123456,Mail.ini\r\n")},
        {"an unknown line", journal("Delete=Mail.ini\r\n")},
        {"After= with a character the program never writes", journal("After=Links1101;\r\n")},
        {"After= twice", journal("After=Links1101\r\nAfter=Links1101\r\n")},
        {"a rename for the restart before the plan's end", journal("Rename=Mail.exe\r\n")},
        {"a rename for the restart leaving the folder", journal("") + "Rename=" + up + "victim\\important.txt\r\n"},
        {"random bytes", "", true},
        {"a journal that is a link", "", true},
        {"an oversized journal", "", false},
    };
    for (int start : {kSilentUpgrade, kInteractive, kStoredUninstall}) {
        for (const Case& c : cases) {
            if (start != kSilentUpgrade && !c.everyStart)
                continue;
            SCOPED_TRACE(std::string(kStartNames[start]) + ": " + c.rule);
            const std::string path = installed + "SETUP.JNL";
            std::string rule = c.rule;
            if (rule == "random bytes") {
                std::string bytes;
                unsigned seed = 12345;
                for (int i = 0; i < 4096; ++i)
                    bytes += static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
                WriteFileBytes(path, bytes);
            } else if (rule == "a journal that is a link") {
                // What it leads to would be acted on, were it followed: Mail.exe would go.
                WriteFileBytes(decoys + "journal.txt", journal(""));
                ASSERT_TRUE(MakeUnixLink(path, decoys + "journal.txt"));
            } else if (rule == "an oversized journal") {
                WriteFileBytes(path, journal(""));
                HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
                LONG high = 0;
                SetFilePointer(file, 65 * 1024 * 1024, &high, FILE_BEGIN);
                SetEndOfFile(file);
                CloseHandle(file);
            } else {
                WriteFileBytes(path, c.text);
            }
            Snapshot before = Take(installed);
            std::string box;
            EXPECT_EQ(8u, Run(static_cast<Start>(start), box));
            if (start != kSilentUpgrade) {
                EXPECT_NE(std::string::npos, box.find(path)) << box;
            }
            Snapshot after = Take(installed);
            EXPECT_TRUE(before == after);
            EXPECT_EQ("mail program", ReadFileBytes(installed + "Mail.exe"));
            EXPECT_TRUE(PathExists(decoys + "victimdir_empty"));
            if (rule == "a journal that is a link")
                RemoveUnixLink(path);
            DeleteFileA(path.c_str());
        }
    }
}

TEST_F(PlantedJournalTest, AJournalCutOffWhileWrittenIsDeletedAndTheRunGoesOn) {
    const std::string entry = UninstallEntry(kApp);
    const std::string path = installed + "SETUP.JNL";
    // Mail.exe is named as a file the run created; the plan never reached its end, so the run
    // had changed nothing and nothing is taken back.
    const std::string cut = "State=Running \r\n" + EntryLines(entry) + "Create=0,Mail.exe\r\nCreate=0,Mai";
    const int expected[] = {0, 1, 1};
    for (int start : {kInteractive, kStoredUninstall, kSilentUpgrade}) {
        SCOPED_TRACE(kStartNames[start]);
        WriteFileBytes(path, cut);
        std::string box;
        EXPECT_EQ(static_cast<DWORD>(expected[start]), Run(static_cast<Start>(start), box));
        EXPECT_EQ("mail program", ReadFileBytes(installed + "Mail.exe"));
        EXPECT_FALSE(PathExists(path));
    }
}

TEST_F(PlantedJournalTest, ARealJournalStillTakesItsRunBackButNeverThroughALink) {
    // A journal that the store knows as a run's (a run killed after it wrote it) whose name reaches the decoys through a folder link
    // inside the install folder: the journal is taken back, but nothing outside is touched.
    const std::string path = installed + "SETUP.JNL";
    ASSERT_TRUE(MakeUnixLink(installed + "linkdir", std::string(kDecoys) + "victim"));
    WriteFileBytes(installed + "Extra.txt", "made by the interrupted run");
    const std::string journal = "State=Running \r\n" + EntryLines(UninstallEntry(kApp)) + "Made=0\r\n" +
                                "Create=0,linkdir\\important.txt\r\nCreate=0,Extra.txt\r\nEnd=\r\n";
    WriteFileBytes(path, journal);
    VouchForJournal(kApp, installed, journal);
    std::string box;
    EXPECT_EQ(0u, Run(kSilentUpgrade, box));
    EXPECT_EQ("important", ReadFileBytes(std::string(kDecoys) + "victim\\important.txt"));
    EXPECT_FALSE(PathExists(installed + "Extra.txt"));
    EXPECT_FALSE(PathExists(path));
    EXPECT_EQ("mail program", ReadFileBytes(installed + "Mail.exe"));
}

TEST_F(PlantedJournalTest, ZerosAtTheEndOfARealJournalAreACutNotAStranger) {
    // A power cut while the journal grew: the file reached its new size, its last bytes did
    // not. The run is taken back as any run that was cut, not refused as someone else's.
    const std::string path = installed + "SETUP.JNL";
    WriteFileBytes(installed + "Extra.txt", "made by the interrupted run");
    const std::string journal = "State=Running \r\n" + EntryLines(UninstallEntry(kApp)) + "Made=0\r\n" +
                                "Create=0,Extra.txt\r\nEnd=\r\n";
    for (const std::string& torn : {std::string(512, '\0'), "Cancel=Mai" + std::string(100, '\0')}) {
        WriteFileBytes(path, journal + torn);
        VouchForJournal(kApp, installed, journal);
        std::string box;
        EXPECT_EQ(0u, Run(kSilentUpgrade, box));
        EXPECT_FALSE(PathExists(path));
        EXPECT_EQ("mail program", ReadFileBytes(installed + "Mail.exe"));
        WriteFileBytes(installed + "Extra.txt", "made by the interrupted run");
    }
    // A zero inside the plan is no cut: refused.
    std::string inside = journal;
    inside[inside.find("Extra")] = '\0';
    WriteFileBytes(path, inside);
    VouchForJournal(kApp, installed, inside);
    std::string box;
    EXPECT_EQ(8u, Run(kSilentUpgrade, box));
    EXPECT_TRUE(PathExists(installed + "Extra.txt"));
}

}  // namespace
