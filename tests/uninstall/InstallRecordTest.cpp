// The install record with the real program: an upgrade that drops or renames a file, an
// uninstall after the user deleted files and the settings file, a record changed by hand, and
// an install made before there was a record.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const char kVender[] = "Record Pub";
const char kProduct[] = "Record Mail";
const std::string kEntry = std::string(kUninstallKey) + "\\RecordApp";
const char kNames[] = "[Settings]\nAppTitle=RecordApp\nVender=Record Pub\nProduct=Record Mail\nSendTo=1\nClient=Mail\n";
const char kMessage[] = "UninstMessage=Record removed.\\Bye.\n";
const char kCapabilities[] = "[Capabilities]\nUrlAssociations=mailto\n";
// Every file any version of the application ships.
const std::vector<std::pair<std::string, std::string>> kShipped = {
    {"Record.exe", "main"}, {"Old.dll", "old"}, {"Notes.txt", "notes"}, {"Help.hlp", "help"}, {"Record.ini", "ini"}};

std::string ConfirmText() {
    return IsJapaneseCodePage() ? Ansi("アンインストールを実行します。宜しいですか？")
                                : "This will uninstall the program.\nIs it OK to continue?";
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && lstrcmpiA(text.substr(0, start.size()).c_str(), start.c_str()) == 0;
}

// What a run of the program showed and how it ended.
struct ProgramRun {
    std::vector<std::string> boxes;  // the texts of its message boxes, in order
    DWORD exitCode = 99;
};

// Answers every box of process with OK until it ends.
ProgramRun AnswerEveryBox(robot::Process& process) {
    ProgramRun run;
    bool ended = robot::WaitFor(
        [&] {
            for (HWND window : process.Windows())
                if (robot::IsMessageBox(window)) {
                    run.boxes.push_back(robot::ReadMessageBox(window).text);
                    robot::Press(window, IDOK);
                    robot::WaitUntilGone(window, 5000);
                }
            return !process.Running();
        },
        60000);
    EXPECT_TRUE(ended) << "the program did not end";
    process.WaitForExit(&run.exitCode);
    return run;
}

class InstallRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What Windows has before any install, and the shell folders the program asks for.
        HKEY key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", 0, NULL, 0,
                            KEY_ALL_ACCESS | ProgramUnderTestView(), NULL, &key, NULL) == ERROR_SUCCESS)
            RegCloseKey(key);
        char path[MAX_PATH];
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_SENDTO})
            SHGetSpecialFolderPathA(NULL, path, csidl, TRUE);
        CleanUp();
    }
    void TearDown() override { CleanUp(); }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Clients\\Mail\\") + kProduct, ProgramUnderTestView());
        DeleteRegTree(HKEY_CLASSES_ROOT, "RecordApp.Url.mailto");
        HKEY registered;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, 0, KEY_ALL_ACCESS | ProgramUnderTestView(),
                          &registered) == ERROR_SUCCESS) {
            RegDeleteValueA(registered, kProduct);
            RegCloseKey(registered);
        }
        DeleteFileA((SpecialFolder(CSIDL_SENDTO) + kProduct + ".lnk").c_str());
        DeleteFileA((SpecialFolder(CSIDL_DESKTOPDIRECTORY) + kProduct + ".lnk").c_str());
        RemoveTree(SpecialFolder(CSIDL_PROGRAMS) + kProduct);
        RemoveTree(target);
    }

    // A distribution folder of one version: its settings list files.
    FixtureApp Version(const std::string& name, const std::string& files, bool withEntry = true) {
        return MakeFixtureApp(dir / name, kNames + std::string(withEntry ? kMessage : "") + kCapabilities + "[Files]\n" + files +
                                              "[Group]\nItem0=Record.exe>Record Mail\n",
                              kShipped);
    }

    // A silent install into target: an entry as earlier versions wrote it makes the program
    // propose that folder.
    void Install(const FixtureApp& from, DWORD expectedCode = 0) {
        WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", target + "SETUP.EXE u", ProgramUnderTestView());
        robot::Process process;
        ASSERT_TRUE(process.Start(from.setupExe, "s", from.folder));
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code, 60000));
        ASSERT_EQ(expectedCode, code);
        ASSERT_TRUE(PathExists(target + "SETUP.EXE"));
    }

    // The [Files] part of the record in target.
    std::string RecordedFiles() {
        std::string record = ReadFileBytes(target + "SETUP.REC");
        size_t files = record.find("[Files]\r\n");
        return files == std::string::npos ? record : record.substr(files + 9);
    }

    // The stored command exactly as Windows' list of installed programs runs it.
    ProgramRun UninstallAsWindowsDoes() {
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        EXPECT_TRUE(command.exists);
        robot::Process process;
        EXPECT_TRUE(process.StartCommandLine(command.bytes.c_str()));
        return AnswerEveryBox(process);
    }

    ProgramRun UninstallInstalledCopy() {
        robot::Process process;
        EXPECT_TRUE(process.Start(target + "SETUP.EXE", "u", target));
        return AnswerEveryBox(process);
    }

    // What may stay after an uninstall: the folders of the install, and the setup program moved
    // aside until the next start of Windows.
    std::vector<std::string> LeftBehind(const snapshot::Entries& before) const {
        snapshot::Difference difference = snapshot::Compare(before, snapshot::Take(dir.Path()));
        std::vector<std::string> unexpected;
        std::string aside = target + MovedAsideProgram(target);
        for (const auto& entry : difference.added) {
            bool folder = entry.back() == '\\';
            bool onTheWay = StartsWithNoCase(target, entry) || StartsWithNoCase(entry, target);
            if (!(folder && onTheWay) && entry != aside)
                unexpected.push_back(entry);
        }
        for (const auto& entry : difference.removed)
            unexpected.push_back("removed " + entry);
        for (const auto& entry : difference.changed)
            unexpected.push_back("changed " + entry);
        return unexpected;
    }

    TempFolder dir{"record"};
    std::string target = dir / "My Apps\\Record Pub\\RecordApp\\";
};

// Version 2 drops a file or moves it: the uninstall still removes what version 1 placed.
TEST_F(InstallRecordTest, UpgradeThatDropsOrRenamesAFile) {
    struct Case { const char* name; const char* v1; const char* v2; const char* leftByV1; } cases[] = {
        {"drops", "File0=Record.exe\nFile1=Old.dll\nFile2=Notes.txt\n", "File0=Record.exe\nFile1=Notes.txt\n",
         "Old.dll"},
        {"renames", "File0=Record.exe\nFile1=Notes.txt\nFile2=Help.hlp\n",
         "File0=Record.exe\nFile1=Notes.txt>doc\\Notes.txt\nFile2=Help.hlp\n", "Notes.txt"},
    };
    for (const auto& c : cases) {
        PendingRenames pending;
        FixtureApp v1 = Version(std::string("v1 ") + c.name, c.v1), v2 = Version(std::string("v2 ") + c.name, c.v2);
        snapshot::Entries before = snapshot::Take(dir.Path());
        Install(v1);
        Install(v2);
        ASSERT_TRUE(PathExists(target + c.leftByV1)) << c.name;
        ProgramRun run = UninstallAsWindowsDoes();
        EXPECT_EQ((std::vector<std::string>{ConfirmText(), "Record removed.\nBye."}), run.boxes) << c.name;
        EXPECT_EQ(0u, run.exitCode) << c.name;
        EXPECT_EQ(std::vector<std::string>(), LeftBehind(before)) << c.name;
        EXPECT_EQ(1u, pending.AddedDeletionsIn(target).size()) << c.name;
        CleanUp();
    }
}

// An earlier record that is read-only or hidden is replaced like any other; a record or an
// uninstall entry that cannot be written fails the upgrade, which leaves version 1, its record and
// its entry as they were. Either way no entry is lost, and the uninstall leaves nothing behind.
TEST_F(InstallRecordTest, EarlierRecordThatResistsTheUpgrade) {
    enum Blocked { kNothingBlocked, kRecordBlocked, kEntryBlocked };
    struct Case { const char* what; DWORD attributes; Blocked blocked; } cases[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY, kNothingBlocked},
        {"hidden", FILE_ATTRIBUTE_HIDDEN, kNothingBlocked},
        {"record cannot be written", FILE_ATTRIBUTE_NORMAL, kRecordBlocked},
        {"entry cannot be written", FILE_ATTRIBUTE_NORMAL, kEntryBlocked},
    };
    for (const auto& c : cases) {
        PendingRenames pending;
        FixtureApp v1 = Version(std::string("v1 ") + c.what, "File0=Record.exe\nFile1=Old.dll\n");
        FixtureApp v2 = Version(std::string("v2 ") + c.what, "File0=Record.exe\nFile1=Notes.txt\n");
        snapshot::Entries before = snapshot::Take(dir.Path());
        Install(v1);
        std::string v1Record = ReadFileBytes(target + "SETUP.REC");
        SetFileAttributesA((target + "SETUP.REC").c_str(), c.attributes);
        if (c.blocked == kRecordBlocked)
            MakeDirs(target + "SETUP.REC.~tmp");  // where the new record is written first
        // Install writes the command that points the program at target; the lock comes after it.
        WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", target + "SETUP.EXE u", ProgramUnderTestView());
        RegValue v1Command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        DenyRegValueWrites(HKEY_LOCAL_MACHINE, kEntry, c.blocked == kEntryBlocked, ProgramUnderTestView());
        Install(v2, c.blocked == kNothingBlocked ? 0 : 3);
        DenyRegValueWrites(HKEY_LOCAL_MACHINE, kEntry, false, ProgramUnderTestView());
        if (c.blocked != kNothingBlocked) {
            RemoveTree(target + "SETUP.REC.~tmp");
            EXPECT_EQ(v1Record, ReadFileBytes(target + "SETUP.REC")) << c.what;
            EXPECT_FALSE(PathExists(target + "Notes.txt")) << c.what;
            EXPECT_EQ(v1Command.bytes,
                      ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView()).bytes);
        } else {
            EXPECT_EQ("File0=Record.exe\r\nFile1=Notes.txt\r\nFile2=Old.dll\r\n", RecordedFiles()) << c.what;
        }
        ProgramRun run = UninstallAsWindowsDoes();
        EXPECT_EQ(0u, run.exitCode) << c.what;
        EXPECT_EQ(std::vector<std::string>(), LeftBehind(before)) << c.what;
        CleanUp();
    }
}

// Users "clean up" before they uninstall: the settings file and some files are gone. The stored
// command still asks, removes the rest and the entry, and shows the application's message.
TEST_F(InstallRecordTest, FilesAndSettingsDeletedByTheUser) {
    PendingRenames pending;
    FixtureApp v1 = Version("v1", "File0=Record.exe\nFile1=Notes.txt\nFile2=Help.hlp\nFile3=Record.ini\n");
    snapshot::Entries before = snapshot::Take(dir.Path());
    Install(v1);
    for (const char* name : {"SETUP.INF", "Notes.txt", "Record.ini"})
        ASSERT_TRUE(DeleteFileA((target + name).c_str())) << name;
    WriteFileBytes(target + "Help.gid", "made by the help viewer");
    ProgramRun run = UninstallAsWindowsDoes();
    EXPECT_EQ((std::vector<std::string>{ConfirmText(), "Record removed.\nBye."}), run.boxes);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView()));
    EXPECT_EQ(std::vector<std::string>(), LeftBehind(before));
    // Only the program moved aside waits for the next start of Windows.
    EXPECT_EQ(0, pending.AddedDeletions(target + "SETUP.EXE"));
    EXPECT_EQ(1u, pending.AddedDeletionsIn(target).size());
}

// Without its settings file the program uninstalls what its record and the entry that names it
// say; with neither it says so and changes nothing. With the entry alone the installed files are
// not known: it removes the entry and itself, says that the files of its folder were left, and
// ends with 9, never "completely uninstalled".
TEST_F(InstallRecordTest, WithoutItsSettingsFile) {
    enum Left { kRecordAndEntry, kEntryOnly, kRecordOnly, kNeither };
    const char* labels[] = {"record and entry", "entry only", "record only", "neither"};
    const std::string kDefaultMessage = "This program is completely uninstalled.";
    for (Left left : {kRecordAndEntry, kEntryOnly, kRecordOnly, kNeither}) {
        const char* label = labels[left];
        PendingRenames pending;
        bool entry = left == kRecordAndEntry || left == kEntryOnly;
        bool record = left == kRecordAndEntry || left == kRecordOnly;
        Install(Version(std::string("v ") + label, "File0=Record.exe\nFile1=Notes.txt\n", entry));
        if (!entry)
            DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        ASSERT_EQ(entry, RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView())) << label;
        ASSERT_TRUE(DeleteFileA((target + "SETUP.INF").c_str())) << label;
        if (!record)
            DeleteFileA((target + "SETUP.REC").c_str());
        std::string link = SpecialFolder(CSIDL_DESKTOPDIRECTORY) + kProduct + ".lnk";
        ASSERT_TRUE(PathExists(link)) << label;

        ProgramRun run = entry ? UninstallAsWindowsDoes() : UninstallInstalledCopy();
        if (left == kNeither) {
            ASSERT_EQ(1u, run.boxes.size()) << label;
            std::string expected = IsJapaneseCodePage()
                                       ? Ansi("アンインストールできるものがありません。設定ファイルもインストールの記録も"
                                              "なく、このプログラムを指すアンインストール情報もありません。\n")
                                       : "There is nothing this program can uninstall: its settings file and its "
                                         "install record are missing, and no uninstall entry names it.\n";
            EXPECT_EQ(expected + target + "SETUP.EXE", run.boxes[0]);
            EXPECT_EQ(4u, run.exitCode);
            EXPECT_TRUE(PathExists(target + "SETUP.EXE"));
            EXPECT_TRUE(PathExists(target + "Record.exe"));
            EXPECT_EQ(0u, pending.AddedDeletionsIn(target).size());
            CleanUp();
            continue;
        }
        const std::string kPartial =
            IsJapaneseCodePage()
                ? Ansi("プログラムを完全には削除できませんでした。設定ファイルとインストールの記録がないため、"
                       "インストールしたファイルの一覧がわかりません。アンインストール情報とこのセットアップ"
                       "プログラムは削除しました。次のフォルダーのファイルは残っています。手動で削除してください。\n")
                : "The program could not be removed completely: its settings file and its install record are "
                  "missing, so the list of installed files is lost. Its uninstall entry and this setup program "
                  "were removed. The files in this folder were left; delete them by hand:\n";
        std::string message = left == kRecordAndEntry ? "Record removed.\nBye."
                              : left == kEntryOnly    ? kPartial + target
                                                      : kDefaultMessage;
        EXPECT_EQ((std::vector<std::string>{ConfirmText(), message}), run.boxes) << label;
        EXPECT_EQ(left == kEntryOnly ? 9u : 0u, run.exitCode) << label;
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView())) << label;
        EXPECT_FALSE(PathExists(target + "SETUP.EXE")) << label;
        EXPECT_EQ(1u, pending.AddedDeletionsIn(target).size()) << label;
        // The files are known from the record only; the names outside the folder from the
        // install's store, whatever is left beside the program.
        EXPECT_EQ(record, !PathExists(target + "Record.exe")) << label;
        EXPECT_FALSE(PathExists(link)) << label;
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Clients\\Mail\\") + kProduct,
                                  ProgramUnderTestView()))
            << label;
        EXPECT_FALSE(PathExists(target + "SETUP.REC")) << label;
        CleanUp();
    }
}

// A record changed by hand: what it names outside the install folder, or another product's
// names, is passed over; what it names inside the folder goes.
TEST_F(InstallRecordTest, ChangedRecordTouchesNothingOutside) {
    const std::string kOther = std::string(kUninstallKey) + "\\OtherApp";
    std::string outside = dir / "outside.txt";
    std::string rooted = dir.Path().substr(2) + "rooted.txt";  // \tests\...\rooted.txt
    std::string tampered = "[Settings]\nAppTitle=OtherApp\nVender=Other Pub\nProduct=Other Mail\nClient=Mail\n"
                           "UninstMessage=Tampered.\n[Files]\nFile0=Record.exe\nFile1=..\\..\\..\\outside.txt\n"
                           "File2=" + outside + "\nFile3=" + rooted + "\nFile4=x>..\\..\\..\\outside.txt\n"
                           "File5=Stray.dll\n";
    for (bool withSettings : {true, false}) {
        Install(Version("v", "File0=Record.exe\nFile1=Notes.txt\n"));
        WriteFileBytes(target + "SETUP.REC", tampered);
        WriteFileBytes(target + "Stray.dll", "placed by an earlier version");
        WriteFileBytes(outside, "outside");
        WriteFileBytes(dir / "rooted.txt", "rooted");
        // Another product, installed elsewhere, with keys the tampered names would reach.
        WriteRegString(HKEY_LOCAL_MACHINE, kOther, "UninstallString", "\"" + (dir / "Other\\SETUP.EXE") + "\" u",
                       ProgramUnderTestView());
        WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Other Mail", "", "Other Mail",
                       ProgramUnderTestView());
        WriteRegString(HKEY_CURRENT_USER, "SOFTWARE\\Other Pub\\OtherApp", "Folder", "x");
        if (!withSettings) {
            ASSERT_TRUE(DeleteFileA((target + "SETUP.INF").c_str()));
        }

        ProgramRun run = UninstallAsWindowsDoes();
        std::string message = withSettings ? "Record removed.\nBye." : "Tampered.";
        EXPECT_EQ((std::vector<std::string>{ConfirmText(), message}), run.boxes) << withSettings;
        EXPECT_EQ(0u, run.exitCode) << withSettings;
        EXPECT_EQ("outside", ReadFileBytes(outside)) << withSettings;
        EXPECT_EQ("rooted", ReadFileBytes(dir / "rooted.txt")) << withSettings;
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kOther, ProgramUnderTestView())) << withSettings;
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Other Mail", ProgramUnderTestView()))
            << withSettings;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Other Pub\\OtherApp")) << withSettings;
        // What lies inside the folder goes, and the application's own entry.
        EXPECT_FALSE(PathExists(target + "Stray.dll")) << withSettings;
        EXPECT_FALSE(PathExists(target + "Record.exe")) << withSettings;
        EXPECT_FALSE(PathExists(target + "SETUP.REC")) << withSettings;
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView())) << withSettings;

        DeleteRegTree(HKEY_LOCAL_MACHINE, kOther, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Other Mail", ProgramUnderTestView());
        DeleteRegTree(HKEY_CURRENT_USER, "SOFTWARE\\Other Pub");
        CleanUp();
    }
}

// An install by a version without the record (its entry and folder as that version left them)
// uninstalls as it always did.
TEST_F(InstallRecordTest, InstallWithoutARecordUninstallsAsBefore) {
    FixtureApp v1 = Version("v1", "File0=Record.exe\nFile1=Notes.txt\nFile2=Record.ini\nFile3=Help.hlp\n");
    snapshot::Entries before = snapshot::Take(dir.Path());
    Install(v1);
    DeleteFileA((target + "SETUP.REC").c_str());
    ProgramRun run = UninstallAsWindowsDoes();
    EXPECT_EQ((std::vector<std::string>{ConfirmText(), "Record removed.\nBye."}), run.boxes);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(std::vector<std::string>(), LeftBehind(before));
}

}  // namespace
