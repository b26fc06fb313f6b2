#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/Settings.h"
#include "install/CopyFiles.h"
#include "install/RecordingObserver.h"
#include "util/text/Text.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"

using namespace testing_support;

namespace {

// The run's journal over what CopyFiles may place, written first as the install writes it.
class Journal {
public:
    Journal(const SetupContext& context, const std::string& target) : journal(target.c_str(), UninstallEntryKey(context)) {
        CList<CString> targets;
        CopyTargets(context, UninstallerFiles(context, SettingsFilePath(context.ExePath), target.c_str()), targets);
        TakeOutsideNames(context, names);
        if (names.AppTitle.IsEmpty())
            names.AppTitle = "CopyFilesTest";
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), journal.Begin(targets, CList<CString>(), entry, names, ""));
    }
    // The run is complete: the backups and the journal go.
    void Finish(const CopyOutcome& outcome) {
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), journal.Complete(outcome.supersededWaiting, outcome.replaced.Targets()));
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), journal.Finish());
        journal.End();
    }
    SavedUninstallEntry entry;  // none: the copy alone
    OutsideNames names;
    RunJournal journal;
};

// Copies and returns the number of files not placed, now or at the restart.
int CopyCounting(const SetupContext& context, const std::string& target, InstallObserver& observer) {
    Journal journal(context, target);
    CopyOutcome outcome;
    CopyFiles(context, UninstallerFiles(context, SettingsFilePath(context.ExePath), target.c_str()), journal.journal, outcome, observer);
    journal.Finish(outcome);
    return outcome.failures.GetCount();
}

#define HYOU "\x95\x5C"  // 表: its second byte is a backslash in code page 932

class CopyFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.ExePath = (source / "SETUP.EXE").c_str();
        context.ExeFolder = source.Path().c_str();
        WriteFileBytes(source / "SETUP.EXE", "setup program");
        WriteFileBytes(source / "SETUP.INF", "[Settings]\nAppTitle=App\n");
    }
    void AddEntries(const std::vector<std::string>& entries) {
        for (const auto& entry : entries)
            context.FileList.AddTail(entry.c_str());
        context.FileCount = static_cast<int>(entries.size());
    }
    int Copy() { return CopyCounting(context, target.Path(), recorder); }

    TempFolder source{"source"};
    TempFolder target{"target"};
    SetupContext context;
    install_test::RecordingObserver recorder;
};

TEST_F(CopyFilesTest, CopyRules) {
    WriteFileBytes(source / "Mail.exe", "new mail");
    WriteFileBytes(source / "App.exe", "app");
    WriteFileBytes(source / "Setup.ini", "new settings");
    WriteFileBytes(source / "Words.Kwd", "new words");
    WriteFileBytes(source / "Fresh.INI", "fresh");
    WriteFileBytes(source / "Lib.DLL", "new lib");
    WriteFileBytes(source / "Old.txt", "new text");
    // The user's settings stay; a read-only program is replaced.
    WriteFileBytes(target / "Setup.ini", "user settings");
    WriteFileBytes(target / "Words.Kwd", "user words");
    WriteFileBytes(target / "Old.txt", "old text");
    SetFileAttributesA((target / "Old.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    AddEntries({"Mail.exe", "App.exe>bin\\App.exe", "Setup.ini>User.ini", "Words.Kwd", "Fresh.INI>Other.ini",
                "Lib.DLL>lib\\deep\\Lib.dll", "Missing.exe", "Old.txt"});

    EXPECT_EQ(0, Copy());

    struct Case { const char* file; const char* bytes; } cases[] = {
        {"Mail.exe", "new mail"},
        {"bin\\App.exe", "app"},
        {"Setup.ini", "user settings"},
        {"Words.Kwd", "user words"},
        {"Fresh.INI", "fresh"},
        {"lib\\deep\\Lib.dll", "new lib"},
        {"Old.txt", "new text"},
        {"SETUP.INF", "[Settings]\nAppTitle=App\n"},
        {"SETUP.EXE", "setup program"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, ReadFileBytes(target / c.file)) << c.file;
    EXPECT_FALSE(PathExists(target / "User.ini"));
    EXPECT_FALSE(PathExists(target / "Other.ini"));
    EXPECT_FALSE(PathExists(target / "Missing.exe"));
    EXPECT_FALSE(GetFileAttributesA((target / "Old.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    // One position per entry, whatever became of it, then the settings file and the program.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), recorder.positions);
    EXPECT_TRUE(recorder.failures.empty());
}

// The copy rules one entry at a time: what lies in the source and target folders before, what
// the target holds after, and what the copy reports.
TEST(CopyRulesTable, EveryRuleFromAFreshStart) {
    enum Before { kAbsent, kPlain, kReadOnly, kHidden, kInUse };
    struct Case {
        const char* entry;
        bool sourcePresent;
        const char* targetName;  // where the file lands
        Before target;
        const char* after;       // the target's bytes afterwards; nullptr: absent
        int failures;
        const char* report;      // "" or "source:error"
    } cases[] = {
        {"New.txt", true, "New.txt", kAbsent, "source", 0, ""},
        {"Old.txt", true, "Old.txt", kPlain, "source", 0, ""},
        {"Ro.exe", true, "Ro.exe", kReadOnly, "source", 0, ""},
        {"Hid.dll", true, "Hid.dll", kHidden, "source", 0, ""},
        {"Gone.exe", false, "Gone.exe", kAbsent, nullptr, 0, ""},
        {"Gone.txt", false, "Gone.txt", kPlain, "before", 0, ""},
        {"sub\\Gone.exe>deep\\Gone.exe", false, "deep\\Gone.exe", kAbsent, nullptr, 0, ""},
        {"Sub.exe>a\\b\\Sub.exe", true, "a\\b\\Sub.exe", kAbsent, "source", 0, ""},
        {"Keep.ini", true, "Keep.ini", kPlain, "before", 0, ""},
        {"Keep.KWD", true, "Keep.KWD", kReadOnly, "before", 0, ""},
        {"Put.Ini>Other.ini", true, "Put.Ini", kAbsent, "source", 0, ""},
        // In use: the old file stays, the new one waits beside it for the restart.
        {"Busy.exe", true, "Busy.exe", kInUse, "before", 0, ""},
        {"Busy.dll", true, "Busy.dll", kInUse, "before", 0, ""},
    };
    PendingRenames pending;
    for (const auto& c : cases) {
        TempFolder source{"rule-source"}, target{"rule-target"};
        CString sourcePart, targetPart;
        SplitFileEntry(c.entry, sourcePart, targetPart);
        std::string sourceName = static_cast<const char*>(sourcePart);
        WriteFileBytes(source / "SETUP.EXE", "setup");
        WriteFileBytes(source / "SETUP.INF", "[Settings]\n");
        if (c.sourcePresent)
            WriteFileBytes(source / sourceName, "source");
        std::string landed = target / c.targetName;
        HANDLE busy = INVALID_HANDLE_VALUE;
        if (c.target != kAbsent) {
            WriteFileBytes(landed, "before");
            if (c.target == kReadOnly)
                SetFileAttributesA(landed.c_str(), FILE_ATTRIBUTE_READONLY);
            if (c.target == kHidden)
                SetFileAttributesA(landed.c_str(), FILE_ATTRIBUTE_HIDDEN);
            if (c.target == kInUse)
                busy = CreateFileA(landed.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        }
        SetupContext context;
        context.ExePath = (source / "SETUP.EXE").c_str();
        context.ExeFolder = source.Path().c_str();
        context.FileList.AddTail(c.entry);
        context.FileCount = 1;
        install_test::RecordingObserver recorder;
        EXPECT_EQ(c.failures, CopyCounting(context, target.Path(), recorder)) << c.entry;
        if (busy != INVALID_HANDLE_VALUE)
            CloseHandle(busy);
        if (c.after) {
            EXPECT_EQ(c.after, ReadFileBytes(landed)) << c.entry;
            DWORD attributes = GetFileAttributesA(landed.c_str());
            bool replaced = std::string(c.after) == "source";
            // A replaced file carries the source's attributes, not the old target's.
            if (replaced) {
                EXPECT_EQ(0u, attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)) << c.entry;
            }
        } else {
            EXPECT_FALSE(PathExists(landed)) << c.entry;
        }
        // A missing source creates no folder for it.
        if (!c.sourcePresent && c.target == kAbsent) {
            EXPECT_EQ((std::vector<std::string>{"SETUP.EXE", "SETUP.INF"}), ListFolder(target.Path())) << c.entry;
        }
        std::vector<std::string> reports;
        if (*c.report)
            reports.push_back(c.report);
        EXPECT_EQ(reports, recorder.failures) << c.entry;
        EXPECT_EQ((std::vector<int>{1, 2, 3}), recorder.positions) << c.entry;
        EXPECT_EQ("setup", ReadFileBytes(target / "SETUP.EXE")) << c.entry;
        SetFileAttributesA(landed.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A reinstall over an earlier one whose setup program and settings file are read-only (installed
// from a CD): both are replaced and lose the attribute.
TEST_F(CopyFilesTest, ReadOnlySettingsAndProgramOfAnEarlierInstallAreReplaced) {
    for (const char* name : {"SETUP.EXE", "SETUP.INF"}) {
        WriteFileBytes(target / name, "earlier");
        SetFileAttributesA((target / name).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    }
    EXPECT_EQ(0, Copy());
    EXPECT_EQ("setup program", ReadFileBytes(target / "SETUP.EXE"));
    EXPECT_EQ("[Settings]\nAppTitle=App\n", ReadFileBytes(target / "SETUP.INF"));
    for (const char* name : {"SETUP.EXE", "SETUP.INF"})
        EXPECT_EQ(0u, GetFileAttributesA((target / name).c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN))
            << name;
}

// The installed copy run again: every source is its own target. Nothing fails and nothing changes.
TEST_F(CopyFilesTest, CopyOntoItselfIsDone) {
    WriteFileBytes(source / "Mail.exe", "mail");
    WriteFileBytes(source / "sub\\Lib.dll", "lib");
    SetFileAttributesA((source / "Mail.exe").c_str(), FILE_ATTRIBUTE_READONLY);
    AddEntries({"Mail.exe", "sub\\Lib.dll", "Missing.exe"});
    // The same folder, spelt otherwise.
    std::string same = source.Path();
    CharUpperA(&same[0]);
    EXPECT_EQ(0, CopyCounting(context, same, recorder));
    EXPECT_TRUE(recorder.failures.empty());
    EXPECT_EQ("mail", ReadFileBytes(source / "Mail.exe"));
    EXPECT_EQ("lib", ReadFileBytes(source / "sub\\Lib.dll"));
    EXPECT_EQ("setup program", ReadFileBytes(source / "SETUP.EXE"));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), recorder.positions);
    SetFileAttributesA((source / "Mail.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CopyFilesTest, EmptyListStillCopiesSettingsAndProgram) {
    EXPECT_EQ(0, Copy());
    EXPECT_EQ((std::vector<int>{1, 2}), recorder.positions);
    EXPECT_EQ((std::vector<std::string>{"SETUP.EXE", "SETUP.INF"}), ListFolder(target.Path()));
}

TEST_F(CopyFilesTest, FilesInUseWaitForTheRestart) {
    PendingRenames pending;
    for (const char* name : {"A.exe", "B.EXE", "C.dll", "D.exe"})
        WriteFileBytes(source / name, name);
    WriteFileBytes(target / "B.EXE", "busy");
    WriteFileBytes(target / "C.dll", "busy");
    // Held as a running program holds its files: others may read them, nobody may write or move them.
    HANDLE busyExe = CreateFileA((target / "B.EXE").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE busyDll = CreateFileA((target / "C.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, busyExe);
    AddEntries({"A.exe", "B.EXE", "C.dll", "D.exe"});
    Journal journal(context, target.Path());
    CopyOutcome outcome;
    CopyFiles(context, UninstallerFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str()), journal.journal, outcome, recorder);
    // Asked about once, together, after the rest is copied; nothing is reported as failed.
    EXPECT_EQ((std::vector<std::string>{"in use B.EXE,C.dll"}), recorder.events);
    EXPECT_TRUE(outcome.failures.IsEmpty());
    EXPECT_TRUE(outcome.uninstallerPlaced);
    EXPECT_EQ("A.exe", ReadFileBytes(target / "A.exe"));
    EXPECT_EQ("D.exe", ReadFileBytes(target / "D.exe"));
    EXPECT_EQ("busy", ReadFileBytes(target / "B.EXE"));
    EXPECT_EQ("B.EXE", ReadFileBytes(target / "B.EXE.~new"));
    EXPECT_EQ("C.dll", ReadFileBytes(target / "C.dll.~new"));
    EXPECT_STREQ((target / "B.EXE.~new").c_str(), outcome.replaced.Placed((target / "B.EXE").c_str()));
    EXPECT_STREQ((target / "A.exe").c_str(), outcome.replaced.Placed((target / "A.exe").c_str()));
    EXPECT_EQ(6, recorder.positions.back());
    // The restart is given the renames only once the run is complete: a restart before that
    // brings in nothing of it.
    EXPECT_TRUE(pending.AddedRenamesInto(target.Path()).empty());
    // Still in use when the run is complete: they wait for the restart (a file that nothing holds
    // any more by then takes its place at once).
    journal.Finish(outcome);
    CloseHandle(busyExe);
    CloseHandle(busyDll);
    EXPECT_EQ((std::vector<std::string>{target / "B.EXE.~new>" + target / "B.EXE",
                                        target / "C.dll.~new>" + target / "C.dll"}),
              pending.AddedRenamesInto(target.Path()));
}

// A source the package does not contain is skipped; one that is there but cannot be read is a
// failure, whether it would be a new file or replace one, and never taken for a target in use.
TEST_F(CopyFilesTest, UnreadableSourceFailsWhereAMissingOneIsSkipped) {
    struct Case {
        const char* what;
        bool earlier;  // a file of the same name already in the target folder
        bool locked;   // the source is there but held open without sharing
        bool folder;   // a folder stands in the source's place
        int failures;
    } cases[] = {
        {"missing", false, false, false, 0}, {"missing over earlier", true, false, false, 0},
        {"locked", false, true, false, 1},   {"locked over earlier", true, true, false, 1},
        {"folder", false, false, true, 1},
    };
    AddEntries({"Data.dat"});
    for (const auto& c : cases) {
        RemoveTree(source / "Data.dat");
        RemoveTree(target / "Data.dat");
        recorder = install_test::RecordingObserver();
        if (c.earlier)
            WriteFileBytes(target / "Data.dat", "earlier");
        if (c.folder)
            MakeDirs(source / "Data.dat");
        else if (c.locked)
            WriteFileBytes(source / "Data.dat", "new");
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (c.locked)
            lock = CreateFileA((source / "Data.dat").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_EQ(c.failures, Copy()) << c.what;
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        EXPECT_TRUE(recorder.events.empty()) << c.what << ": " << recorder.events.front();
        EXPECT_EQ(c.earlier ? "earlier" : "", ReadFileBytes(target / "Data.dat")) << c.what;
    }
}

// A run that succeeds leaves no kept file; one kept file that cannot go now goes at the restart.
TEST_F(CopyFilesTest, KeptFilesGoAtTheEnd) {
    PendingRenames pending;
    for (const char* name : {"A.dll", "B.dll"}) {
        WriteFileBytes(source / name, "new");
        WriteFileBytes(target / name, "old");
    }
    AddEntries({"A.dll", "B.dll"});
    Journal journal(context, target.Path());
    CopyOutcome outcome;
    CopyFiles(context, UninstallerFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str()), journal.journal, outcome, recorder);
    ASSERT_EQ("old", ReadFileBytes(target / "A.dll.~old"));
    ASSERT_EQ("old", ReadFileBytes(target / "B.dll.~old"));
    HANDLE reader = CreateFileA((target / "B.dll.~old").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                                NULL);
    journal.Finish(outcome);
    CloseHandle(reader);
    EXPECT_EQ((std::vector<std::string>{"A.dll", "B.dll", "B.dll.~old", "SETUP.EXE", "SETUP.INF"}),
              ListFolder(target.Path()));
    EXPECT_EQ((std::vector<std::string>{target / "B.dll.~old"}), pending.AddedDeletionsIn(target.Path()));
    EXPECT_EQ("new", ReadFileBytes(target / "A.dll"));
}

// The question about files in use names ten of them, then how many more, as the failure box does.
TEST_F(CopyFilesTest, InUseQuestionNamesTenThenACount) {
    PendingRenames pending;
    std::vector<std::string> names;
    std::vector<HANDLE> busy;
    std::string expected = "in use ";
    for (int i = 0; i < 25; ++i) {
        std::string name = "F" + std::to_string(i + 10) + ".dll";
        names.push_back(name);
        WriteFileBytes(source / name, "new");
        WriteFileBytes(target / name, "busy");
        busy.push_back(CreateFileA((target / name).c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
        if (i < 10)
            expected += name + ",";
    }
    AddEntries(names);
    EXPECT_EQ(0, Copy());
    for (HANDLE handle : busy)
        CloseHandle(handle);
    EXPECT_EQ((std::vector<std::string>{expected + "... (+15)"}), recorder.events);
}

// What a run made, which is what taking it back removes, folders listed outermost first; a file
// that was there before is kept aside until then and comes back.
TEST_F(CopyFilesTest, CreatedFilesAndFoldersAreNoted) {
    for (const char* name : {"A.dll", "B.dll", "C.dll", "Keep.ini"})
        WriteFileBytes(source / name, name);
    WriteFileBytes(target / "B.dll", "old");
    WriteFileBytes(target / "Keep.ini", "user's");
    AddEntries({"A.dll", "B.dll", "C.dll>sub\\deeper\\C.dll", "Keep.ini", "Missing.dll"});
    Journal journal(context, target.Path());
    CopyOutcome outcome;
    CopyFiles(context, UninstallerFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str()), journal.journal, outcome, recorder);
    std::vector<std::string> files, folders;
    for (POSITION pos = outcome.createdFiles.GetHeadPosition(); pos;)
        files.push_back(static_cast<const char*>(outcome.createdFiles.GetNext(pos)));
    for (POSITION pos = outcome.createdFolders.GetHeadPosition(); pos;)
        folders.push_back(static_cast<const char*>(outcome.createdFolders.GetNext(pos)));
    EXPECT_EQ((std::vector<std::string>{target / "A.dll", target / "sub\\deeper\\C.dll", target / "SETUP.INF",
                                        target / "SETUP.EXE"}),
              files);
    EXPECT_EQ((std::vector<std::string>{target / "sub", target / "sub\\deeper"}), folders);
    EXPECT_EQ("old", ReadFileBytes(target / "B.dll.~old"));

    CList<FileFailure> notRestored;
    journal.journal.RollBack(notRestored);
    EXPECT_TRUE(notRestored.IsEmpty());
    EXPECT_EQ((std::vector<std::string>{"B.dll", "Keep.ini"}), ListFolder(target.Path()));
    EXPECT_EQ("old", ReadFileBytes(target / "B.dll"));
}

TEST_F(CopyFilesTest, EntriesOutsideTheirFoldersAreSkipped) {
    TempFolder outside{"outside"};
    WriteFileBytes(outside / "secret.txt", "secret");
    WriteFileBytes(source / "ok.txt", "ok");
    std::string outsideFolder = outside.Path();
    AddEntries({"..\\" + outsideFolder.substr(outsideFolder.rfind('\\', outsideFolder.size() - 2) + 1) + "secret.txt",
                outside / "secret.txt", "ok.txt>..\\escaped.txt", "ok.txt>\\rooted.txt", "ok.txt>C:\\drive.txt",
                "ok.txt>sub\\..\\..\\up.txt", "ok.txt>\\\\server\\share\\unc.txt", "ok.txt>kept.txt"});
    EXPECT_EQ(0, Copy());
    EXPECT_EQ((std::vector<std::string>{"SETUP.EXE", "SETUP.INF", "kept.txt"}), ListFolder(target.Path()));
    EXPECT_FALSE(PathExists(target.Path() + "..\\escaped.txt"));
    EXPECT_FALSE(PathExists("C:\\drive.txt"));
    EXPECT_FALSE(PathExists("C:\\rooted.txt"));
    // Skipped entries still count for the progress.
    EXPECT_EQ(10, recorder.positions.back());
}

TEST_F(CopyFilesTest, DoubleByteNamesEndingInBackslashByte) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    WriteFileBytes(source / HYOU ".exe", "hyou");
    AddEntries({HYOU ".exe>" HYOU "\\" HYOU ".exe"});
    EXPECT_EQ(0, Copy());
    EXPECT_EQ("hyou", ReadFileBytes(target / HYOU "\\" HYOU ".exe"));
}

TEST(MainProgramPath, SourcePartOfTheFirstEntry) {
    SetupContext context;
    EXPECT_STREQ("", MainProgramPath(context, "C:\\T\\"));
    context.FileList.AddTail("Mail.exe>Other.exe");
    context.FileList.AddTail("Second.exe");
    EXPECT_STREQ("C:\\T\\Mail.exe", MainProgramPath(context, "C:\\T\\"));
}

}  // namespace
