// The program's own removal of a folder tree: everything in it goes, whatever its names and
// attributes, and a link anywhere in it (or the folder itself a link) never leads the removal
// to what the link points to.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "support/UnixLink.h"
#include "util/folder/FolderTree.h"

using namespace testing_support;

namespace {

std::wstring Wide(const std::string& ansi) {
    std::wstring wide(ansi.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

// Through "\\?\", as a path past MAX_PATH needs.
void WriteWide(const std::wstring& path, const char* text) {
    HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, NULL);
    CloseHandle(file);
}
void MakeDirWide(const std::wstring& path) { CreateDirectoryW((L"\\\\?\\" + path).c_str(), NULL); }

const wchar_t kForeign[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568 \u2709";  // outside code pages 1252 and 932

// A folder with files, a subfolder and a read-only file, that no removal may touch.
struct Decoy {
    TempFolder dir{"decoy"};
    std::vector<std::string> files;
    Decoy() {
        for (const char* name : {"1.txt", "2.txt", "keep\\3.txt"})
            WriteFileBytes(dir / name, name);
        SetFileAttributesA((dir / "2.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        files = FilesBelow(dir.Path());
    }
    ~Decoy() { SetFileAttributesA((dir / "2.txt").c_str(), FILE_ATTRIBUTE_NORMAL); }
    std::string Folder() const { return dir.Path().substr(0, dir.Path().size() - 1); }
};

struct Case {
    const char* what;
    // Fills root (no trailing backslash), links to the decoy included.
    std::function<void(const std::string& root, const Decoy& decoy)> make;
    bool plantsLink;
};

void Nested(const std::string& root, const Decoy&) {
    for (const char* name : {"a.txt", "sub\\b.txt", "sub\\deeper\\c.txt", "sub\\deeper\\deepest\\d.txt"})
        WriteFileBytes(root + "\\" + name, name);
    MakeDirs(root + "\\sub\\empty");
}

void ReadOnly(const std::string& root, const Decoy&) {
    WriteFileBytes(root + "\\ro.txt", "r");
    WriteFileBytes(root + "\\sub\\ro.lnk", "r");
    WriteFileBytes(root + "\\sub\\hidden.txt", "h");
    SetFileAttributesA((root + "\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((root + "\\sub\\ro.lnk").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    SetFileAttributesA((root + "\\sub\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

void Foreign(const std::string& root, const Decoy&) {
    std::wstring wide = Wide(root);
    MakeDirWide(wide);
    WriteWide(wide + L"\\" + kForeign + L".lnk", "f");
    MakeDirWide(wide + L"\\" + kForeign);
    WriteWide(wide + L"\\" + kForeign + L"\\" + kForeign + L".txt", "f");
}

void NearMaxPath(const std::string& root, const Decoy&) {
    std::wstring wide = Wide(root);
    MakeDirWide(wide);
    // A name of 240 characters in a folder of 200: the file's path passes MAX_PATH.
    std::wstring folder = wide + L"\\" + std::wstring(200, L'f');
    MakeDirWide(folder);
    WriteWide(folder + L"\\" + std::wstring(240, L'n'), "long");
    WriteWide(wide + L"\\" + std::wstring(240, L'n'), "long");
}

void LinkAsTheFolder(const std::string& root, const Decoy& decoy) { MakeUnixLink(root, decoy.Folder()); }

void LinkInTheFolder(const std::string& root, const Decoy& decoy) {
    WriteFileBytes(root + "\\a.txt", "a");
    MakeUnixLink(root + "\\link", decoy.Folder());
}

void LinkTwoLevelsDown(const std::string& root, const Decoy& decoy) {
    WriteFileBytes(root + "\\a.txt", "a");
    WriteFileBytes(root + "\\sub\\deeper\\c.txt", "c");
    MakeUnixLink(root + "\\sub\\deeper\\link", decoy.Folder());
}

void LinkBesideAReadOnlyFile(const std::string& root, const Decoy& decoy) {
    ReadOnly(root, decoy);
    MakeUnixLink(root + "\\sub\\link", decoy.Folder() + "\\keep");
}

// Wine shows a link to a file as the file itself; its deletion would delete the file.
void LinkToAFile(const std::string& root, const Decoy& decoy) {
    WriteFileBytes(root + "\\a.txt", "a");
    MakeDirs(root + "\\sub");
    MakeUnixLink(root + "\\sub\\file-link.txt", decoy.Folder() + "\\1.txt");
    MakeUnixLink(root + "\\read-only-link.txt", decoy.Folder() + "\\2.txt");
}

TEST(DeleteFolderTree, RemovesEverythingButNeverFollowsALink) {
    const Case cases[] = {
        {"nested folders", Nested, false},
        {"read-only, hidden and system files", ReadOnly, false},
        {"names outside the code page", Foreign, false},
        {"names near and past MAX_PATH", NearMaxPath, false},
        {"the folder itself a link", LinkAsTheFolder, true},
        {"a link in the folder", LinkInTheFolder, true},
        {"a link two levels down", LinkTwoLevelsDown, true},
        {"a link beside a read-only file", LinkBesideAReadOnlyFile, true},
        {"links to files", LinkToAFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoy decoy;
        TempFolder dir{"tree"};
        std::string root = dir / "Group";
        c.make(root, decoy);
        ASSERT_TRUE(PathExists(root));

        bool removed = DeleteFolderTree((root + "\\").c_str());

        EXPECT_EQ(decoy.files, FilesBelow(decoy.dir.Path()));
        for (const std::string& file : decoy.files)
            EXPECT_EQ(file, ReadFileBytes(decoy.dir / file)) << file;
        EXPECT_EQ(DWORD(FILE_ATTRIBUTE_READONLY), GetFileAttributesA((decoy.dir / "2.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(!PathExists(root), removed);
        if (!c.plantsLink) {
            EXPECT_TRUE(removed);
            continue;
        }
        // Where the system cannot remove a link as a link (Wine), the link stays, and with it
        // the folders that hold it; everything else goes.
        if (PathExists(root) && !IsFolderLink(root)) {
            for (const std::string& left : FilesBelow(root))
                EXPECT_NE(std::string::npos, left.find("link")) << left;
        }
    }
}

// A Start menu moved elsewhere through a link above the group: the group goes as any other.
TEST(DeleteFolderTree, AFolderReachedThroughALinkAboveItGoesWhole) {
    TempFolder dir{"tree"};
    for (const char* name : {"Real\\Group\\a.txt", "Real\\Group\\sub\\b.txt", "Real\\Other\\c.txt"})
        WriteFileBytes(dir / name, "x");
    ASSERT_TRUE(MakeUnixLink(dir / "Moved", dir / "Real"));
    EXPECT_TRUE(DeleteFolderTree((dir / "Moved\\Group\\").c_str()));
    EXPECT_FALSE(PathExists(dir / "Real\\Group"));
    EXPECT_EQ(std::vector<std::string>{"Other\\c.txt"}, FilesBelow(dir / "Real"));
    RemoveUnixLink(dir / "Moved");
}

TEST(DeleteFolderTree, APathThatIsAFileIsLeft) {
    TempFolder dir;
    WriteFileBytes(dir / "file", "x");
    EXPECT_FALSE(DeleteFolderTree((dir / "file").c_str()));
    EXPECT_TRUE(PathExists(dir / "file"));
}

}  // namespace
