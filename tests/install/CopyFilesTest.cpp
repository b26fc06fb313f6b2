#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/Settings.h"
#include "install/CopyFiles.h"
#include "install/RecordingObserver.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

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
    int Copy() { return CopyFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str(), recorder); }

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

TEST_F(CopyFilesTest, EmptyListStillCopiesSettingsAndProgram) {
    EXPECT_EQ(0, Copy());
    EXPECT_EQ((std::vector<int>{1, 2}), recorder.positions);
    EXPECT_EQ((std::vector<std::string>{"SETUP.EXE", "SETUP.INF"}), ListFolder(target.Path()));
}

TEST_F(CopyFilesTest, ProgramInUseIsReportedAndTheRestCopied) {
    for (const char* name : {"A.exe", "B.EXE", "C.dll", "D.exe"})
        WriteFileBytes(source / name, name);
    WriteFileBytes(target / "B.EXE", "busy");
    WriteFileBytes(target / "C.dll", "busy");
    HANDLE busyExe = CreateFileA((target / "B.EXE").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE busyDll = CreateFileA((target / "C.dll").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, busyExe);
    AddEntries({"A.exe", "B.EXE", "C.dll", "D.exe"});
    int failures = Copy();
    CloseHandle(busyExe);
    CloseHandle(busyDll);
    EXPECT_EQ(2, failures);
    // Only programs are reported, with the system's error code (sharing violation).
    EXPECT_EQ((std::vector<std::string>{"B.EXE:32"}), recorder.failures);
    EXPECT_EQ("A.exe", ReadFileBytes(target / "A.exe"));
    EXPECT_EQ("D.exe", ReadFileBytes(target / "D.exe"));
    EXPECT_EQ(6, recorder.positions.back());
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
