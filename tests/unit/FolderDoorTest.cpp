// The door into an install folder: every change is made through a handle that did not follow a
// link at the name and whose real location is inside the folder; new names are made only as new;
// a folder once checked is held against renames.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "support/UnixLink.h"
#include "util/folder/FolderDoor.h"

using namespace testing_support;

namespace {

struct Elsewhere {
    TempFolder dir{"door-elsewhere"};
    DWORD attributes[2];
    Elsewhere() {
        for (const char* name : {"File.dat", "Other.dat"})
            WriteFileBytes(dir / name, std::string("not the program's ") + name);
        attributes[0] = GetFileAttributesA((dir / "File.dat").c_str());
        attributes[1] = GetFileAttributesA((dir / "Other.dat").c_str());
    }
    void ExpectWhole() const {
        EXPECT_EQ((std::vector<std::string>{"File.dat", "Other.dat"}), FilesBelow(dir.Path()));
        int at = 0;
        for (const char* name : {"File.dat", "Other.dat"}) {
            EXPECT_EQ(std::string("not the program's ") + name, ReadFileBytes(dir / name)) << name;
            EXPECT_EQ(attributes[at++], GetFileAttributesA((dir / name).c_str())) << name;
        }
    }
};

TEST(FolderDoor, NoChangeReachesWhatALinkLeadsTo) {
    TempFolder dir{"door"};
    std::string real = dir / "Real\\";
    std::string source = dir / "source.txt";
    WriteFileBytes(source, "new bytes");
    struct Case {
        const char* what;
        std::function<DWORD(const FolderDoor&, const std::string&)> change;  // on real + "Linked.dat"
    } cases[] = {
        {"delete", [](const FolderDoor& door, const std::string& path) { return door.Remove(path.c_str()); }},
        {"rename away",
         [](const FolderDoor& door, const std::string& path) {
             return door.Rename(path.c_str(), (path + ".~old").c_str(), false);
         }},
        {"attributes",
         [](const FolderDoor& door, const std::string& path) {
             return door.SetAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY);
         }},
        {"second name",
         [](const FolderDoor& door, const std::string& path) {
             return door.AddName(path.c_str(), (path + ".~old").c_str());
         }},
        {"flush", [](const FolderDoor& door, const std::string& path) { return door.Flush(path.c_str()); }},
        {"move aside", [](const FolderDoor& door, const std::string& path) { return door.MoveAside(path.c_str()); }},
        {"written anew",
         [](const FolderDoor& door, const std::string& path) {
             DWORD error;
             HANDLE file = door.ReplaceWithNew(path.c_str(), 0, error);
             if (file != INVALID_HANDLE_VALUE) {
                 DWORD written;
                 WriteFile(file, "x", 1, &written, NULL);
                 CloseHandle(file);
             }
             return error;
         }},
        {"made new",
         [](const FolderDoor& door, const std::string& path) {
             DWORD error;
             HANDLE file = door.CreateNew(path.c_str(), 0, 0, error);
             if (file != INVALID_HANDLE_VALUE)
                 CloseHandle(file);
             return error;
         }},
        {"copied new",
         [&](const FolderDoor& door, const std::string& path) { return door.CopyNew(source.c_str(), path.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Elsewhere elsewhere;
        WriteFileBytes(real + "Mail.exe", "the program's");
        ASSERT_TRUE(MakeUnixLink(real + "Linked.dat", elsewhere.dir / "File.dat"));
        ASSERT_TRUE(MakeUnixLink(real + "out", elsewhere.dir.Path()));
        {
            FolderDoor door(real.c_str());
            // At a link to a file, and below a folder that is a link: nothing reaches elsewhere.
            EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), c.change(door, real + "Linked.dat"));
            EXPECT_EQ(kLeadsOutside, c.change(door, real + "out\\Other.dat"));
            elsewhere.ExpectWhole();
            // The same change on the program's own file is made (a move aside is left out: it
            // would leave its deletion in the restart's list of the test's prefix).
            std::string what = c.what;
            if (what == "made new" || what == "copied new") {
                EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), c.change(door, real + "New.dat"));
            } else if (what != "move aside") {
                EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), c.change(door, real + "Mail.exe"));
            }
        }
        RemoveUnixLink(real + "Linked.dat");
        RemoveUnixLink(real + "out");
        SetFileAttributesA((real + "Mail.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(real);
    }
}

// A folder the door has worked in is held: a program's rename of it is refused. A host process
// that swaps it for a link anyway leads no later change there.
TEST(FolderDoor, AHeldFolderCannotBeSwappedForALink) {
    TempFolder dir{"door-held"};
    Elsewhere elsewhere;
    std::string real = dir / "Real\\";
    for (const char* name : {"sub\\File.dat", "sub\\Other.dat", "sub\\deeper\\Data.dat"})
        WriteFileBytes(real + name, "the program's");
    FolderDoor door(real.c_str());
    EXPECT_FALSE(door.LeadsOutside((real + "sub\\deeper\\Data.dat").c_str()));
    EXPECT_FALSE(MoveFileA((real + "sub").c_str(), (dir / "moved").c_str()));
    EXPECT_FALSE(MoveFileA((real + "sub\\deeper").c_str(), (dir / "moved").c_str()));
    ASSERT_TRUE(RenameOnHost(real + "sub", dir / "moved"));
    ASSERT_TRUE(MakeUnixLink(real + "sub", elsewhere.dir.Path()));
    EXPECT_EQ(kLeadsOutside, door.Remove((real + "sub\\File.dat").c_str()));
    EXPECT_EQ(kLeadsOutside, door.Rename((real + "sub\\File.dat").c_str(), (real + "sub\\Other.dat").c_str(), true));
    EXPECT_EQ(kLeadsOutside, door.SetAttributes((real + "sub\\Other.dat").c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(kLeadsOutside, door.RemoveFolder((real + "sub").c_str()));
    elsewhere.ExpectWhole();
    RemoveUnixLink(real + "sub");
    // Its own empty folder goes, through a handle opened again after the door let it go.
    WriteFileBytes(real + "empty\\x", "");
    FolderDoor again(real.c_str());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), again.Remove((real + "empty\\x").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), again.RemoveFolder((real + "empty").c_str()));
    EXPECT_FALSE(PathExists(real + "empty"));
}

}  // namespace
