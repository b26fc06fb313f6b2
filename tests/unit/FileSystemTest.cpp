#include <gtest/gtest.h>
#include "support/TestSupport.h"
#include "util/folder/FileSystem.h"
#include "util/folder/FolderTree.h"
#include "util/folder/SameFileCheck.h"

using namespace testing_support;

#define HYOU "\x95\x5C"  // 表: its second byte is a backslash in code page 932

TEST(FileExists, FilesOnlyAndFirstWildcardMatch) {
    TempFolder dir;
    WriteFileBytes(dir / "a.txt", "x");
    MakeDirs(dir / "sub");
    struct Case { std::string path; bool expected; } cases[] = {
        {dir / "a.txt", true},
        {dir / "sub", false},
        {dir / "missing", false},
        {dir / "*.txt", true},
        {dir / "s*", false},  // the first match is a directory
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FileExists(c.path.c_str())) << c.path;
}

TEST(CreateDirectoryChain, CreatesEveryLevelInOrder) {
    TempFolder dir;
    std::string path = dir / "a\\b\\c";
    ASSERT_TRUE(CreateDirectoryChain(path.c_str()));
    EXPECT_TRUE(IsDirectory(dir / "a\\b\\c"));
    // Nothing changes when everything exists.
    EXPECT_TRUE(CreateDirectoryChain(path.c_str()));
    EXPECT_EQ(std::vector<std::string>{"c"}, ListFolder(dir / "a\\b"));
}

TEST(CreateDirectoryChain, DoubledAndTrailingBackslashes) {
    TempFolder dir;
    EXPECT_TRUE(CreateDirectoryChain((dir / "a\\\\b\\\\").c_str()));
    EXPECT_TRUE(IsDirectory(dir / "a\\b"));
    EXPECT_TRUE(CreateDirectoryChain(""));
    EXPECT_TRUE(CreateDirectoryChain("\\\\"));
}

// The folders a call made, outermost first, as an undo removes them innermost first.
TEST(CreateDirectoryChain, NamesWhatItMade) {
    struct Case { const char* existing; const char* path; std::vector<std::string> made; } cases[] = {
        {"", "a\\b\\c", {"a", "a\\b", "a\\b\\c"}},
        {"a", "a\\b", {"a\\b"}},
        {"a", "a\\b\\c\\", {"a\\b", "a\\b\\c"}},
        {"a\\b", "a\\b", {}},
        {"a", "a\\\\b\\\\c", {"a\\b", "a\\b\\c"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        if (c.existing[0])
            MakeDirs(dir / c.existing);
        CList<CString> created;
        EXPECT_TRUE(CreateDirectoryChain((dir / c.path).c_str(), &created)) << c.path;
        std::vector<std::string> made;
        for (POSITION pos = created.GetHeadPosition(); pos;)
            made.push_back(static_cast<const char*>(created.GetNext(pos)));
        std::vector<std::string> expected;
        for (const std::string& folder : c.made)
            expected.push_back(dir / folder);
        EXPECT_EQ(expected, made) << c.path;
        EXPECT_TRUE(IsDirectory(dir / c.path)) << c.path;
    }
}

TEST(CreateDirectoryChain, FileInTheWayStopsAfterTheLevelsBefore) {
    TempFolder dir;
    MakeDirs(dir / "a");
    WriteFileBytes(dir / "a\\b", "file");
    EXPECT_FALSE(CreateDirectoryChain((dir / "a\\b\\c").c_str()));
    EXPECT_FALSE(IsDirectory(dir / "a\\b\\c"));
}

// CreateDirectoryChain(path) with folder as the current directory.
static bool CreateFrom(const std::string& folder, const char* path) {
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    SetCurrentDirectoryA(folder.c_str());
    bool created = CreateDirectoryChain(path);
    SetCurrentDirectoryA(before);
    return created;
}

TEST(CreateDirectoryChain, RelativePathFollowsCurrentDirectory) {
    TempFolder dir;
    EXPECT_TRUE(CreateFrom(dir.Path(), "rel\\sub"));
    EXPECT_TRUE(IsDirectory(dir / "rel\\sub"));
}

TEST(CreateDirectoryChain, NetworkPrefixIsNeverCreated) {
    // Wine has no such server: creating below the share fails, but the server and share
    // themselves are not attempted as directories of the current drive.
    TempFolder dir;
    EXPECT_FALSE(CreateFrom(dir.Path(), "\\\\srv\\share\\d"));
    EXPECT_TRUE(ListFolder(dir.Path()).empty());
}

TEST(CreateDirectoryChain, DoubleByteNameEndingInBackslashByte) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    TempFolder dir;
    ASSERT_TRUE(CreateDirectoryChain((dir / HYOU "\\sub").c_str()));
    EXPECT_TRUE(IsDirectory(dir / HYOU "\\sub"));
    EXPECT_EQ(std::vector<std::string>{HYOU}, ListFolder(dir.Path()));
}

TEST(DeleteFolderTree, WithAndWithoutTrailingBackslash) {
    for (const char* suffix : {"", "\\", "\\\\"}) {
        TempFolder dir;
        WriteFileBytes(dir / "x\\y\\z.txt", "z");
        EXPECT_TRUE(DeleteFolderTree((dir / "x" + suffix).c_str())) << suffix;
        EXPECT_FALSE(PathExists(dir / "x")) << suffix;
        EXPECT_TRUE(IsDirectory(dir.Path()));
    }
}

TEST(DeleteFolderTree, MissingFolderFails) {
    TempFolder dir;
    EXPECT_FALSE(DeleteFolderTree((dir / "missing").c_str()));
}

TEST(CreateDirectoryChain, PathTooLongCreatesNothing) {
    // A cut path would make a folder that nothing names and nothing removes.
    TempFolder dir;
    std::string tooLong = dir / (std::string(150, 'a') + "\\" + std::string(150, 'b'));
    EXPECT_FALSE(CreateDirectoryChain(tooLong.c_str()));
    EXPECT_EQ(std::vector<std::string>{}, ListFolder(dir.Path()));
    std::string fits = dir / (std::string(100, 'a') + "\\" + std::string(100, 'b'));
    EXPECT_TRUE(CreateDirectoryChain(fits.c_str()));
    EXPECT_TRUE(IsDirectory(fits));
}

TEST(DeleteFolderTree, PathTooLongIsRefused) {
    TempFolder dir;
    MakeDirs(dir / "keep");
    EXPECT_FALSE(DeleteFolderTree((dir / ("keep\\" + std::string(300, 'x'))).c_str()));
    EXPECT_TRUE(IsDirectory(dir / "keep"));
    EXPECT_TRUE(DeleteFolderTree((dir / "keep\\").c_str()));
    EXPECT_FALSE(PathExists(dir / "keep"));
}

TEST(FullFolderPath, RelativeFormsStartAtTheGivenFolder) {
    TempFolder dir;
    std::string drive = dir.Path().substr(0, 2);
    std::string start = dir / "Start";
    MakeDirs(start);
    struct Case { std::string typed, expected; } cases[] = {
        {"RelApp\\", start + "\\RelApp\\"},
        {drive + "RelApp\\", start + "\\RelApp\\"},
        {".\\RelApp\\", start + "\\RelApp\\"},
        {"..\\Up\\", dir / "Up\\"},
        {"\\", drive + "\\"},
        {dir / "Full\\", dir / "Full\\"},
        {"D:\\Other\\", "D:\\Other\\"},
    };
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    for (const auto& c : cases) {
        CString full;
        EXPECT_TRUE(FullFolderPath(c.typed.c_str(), start.c_str(), full)) << c.typed;
        EXPECT_EQ(c.expected, std::string(full)) << c.typed;
        char after[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, after);
        EXPECT_STREQ(before, after) << "the current folder moved for " << c.typed;
    }
    CString full;
    EXPECT_FALSE(FullFolderPath((dir / std::string(300, 'l')).c_str(), start.c_str(), full));
}

// One folder and one name are one file, whatever the spelling of the folder; a short name within
// the folder is asked of the files; other folders hold other files, even a hard link's second name.
// Each pair is asked twice: the second answer comes from the folders' verdict.
TEST(SameFileCheck, FoldersByIdentityFilesByName) {
    TempFolder dir;
    MakeDirs(dir / "pkg\\bin");
    MakeDirs(dir / "other");
    WriteFileBytes(dir / "pkg\\Program.exe", "x");
    WriteFileBytes(dir / "pkg\\LongProgramName.exe", "x");
    WriteFileBytes(dir / "pkg\\bin\\tool.dll", "x");
    WriteFileBytes(dir / "other\\Program.exe", "x");
    ASSERT_TRUE(CreateHardLinkA((dir / "other\\linked.exe").c_str(), (dir / "pkg\\Program.exe").c_str(), NULL));
    char shortFolder[MAX_PATH], shortFile[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameA((dir / "pkg\\bin").c_str(), shortFolder, MAX_PATH));
    ASSERT_NE(0u, GetShortPathNameA((dir / "pkg\\LongProgramName.exe").c_str(), shortFile, MAX_PATH));
    std::string shortName = std::string(shortFile).substr(std::string(shortFile).rfind('\\') + 1);
    ASSERT_NE("LongProgramName.exe", shortName);
    struct Case { std::string first, second; bool same; } cases[] = {
        {dir / "pkg\\Program.exe", dir / "pkg\\Program.exe", true},
        {dir / "pkg\\Program.exe", dir / "PKG\\program.EXE", true},
        {std::string(shortFolder) + "\\tool.dll", dir / "pkg\\bin\\tool.dll", true},
        {dir / "pkg\\" + shortName, dir / "pkg\\LongProgramName.exe", true},
        {dir / "pkg\\" + shortName, dir / "pkg\\Program.exe", false},
        {dir / "pkg\\bin\\tool.dll", dir / "pkg\\Program.exe", false},
        {dir / "pkg\\Program.exe", dir / "other\\Program.exe", false},
        {dir / "pkg\\Program.exe", dir / "other\\linked.exe", false},
    };
    SameFileCheck check;
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
            EXPECT_EQ(c.same, check.IsSameFile(c.first.c_str(), c.second.c_str()))
                << c.first << " / " << c.second << ", round " << round;
}
