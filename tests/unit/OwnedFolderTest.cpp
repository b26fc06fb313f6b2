// Which files of an install folder the uninstall may delete: those whose folder really lies
// inside the install folder, wherever links above it lead.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "support/UnixLink.h"
#include "util/folder/OwnedFolder.h"

using namespace testing_support;

namespace {

TEST(OwnedFolder, OnlyFilesWhoseFolderReallyLiesInside) {
    TempFolder dir{"owned"};
    TempFolder elsewhere{"elsewhere"};
    WriteFileBytes(elsewhere / "Data.dat", "not the program's");
    std::string real = dir / "Real\\";
    WriteFileBytes(real + "Mail.exe", "x");
    WriteFileBytes(real + "sub\\deeper\\Data.dat", "x");
    WriteFileBytes(real + "inner\\Data.dat", "x");
    ASSERT_TRUE(MakeUnixLink(real + "out", elsewhere.Path()));
    ASSERT_TRUE(MakeUnixLink(real + "sub\\out", elsewhere.Path()));
    ASSERT_TRUE(MakeUnixLink(real + "in", real + "inner"));
    // The install folder reached through a link above it, as a moved Program Files is.
    ASSERT_TRUE(MakeUnixLink(dir / "Moved", dir / "Real"));
    std::string moved = dir / "Moved\\";

    struct Case { std::string folder, path; bool leadsOutside, linkOnTheWay; } cases[] = {
        {real, real + "Mail.exe", false, false},
        {real, real + "sub\\deeper\\Data.dat", false, false},
        {real, real + "out\\Data.dat", true, true},
        {real, real + "sub\\out\\Data.dat", true, true},
        {real, real + "missing\\Data.dat", false, false},
        {real, dir / "Other\\Mail.exe", true, false},
        // A link that stays inside: its real location is inside, but XP's check refuses any link.
        {real, real + "in\\Data.dat", false, true},
        {moved, moved + "Mail.exe", false, false},
        {moved, moved + "sub\\deeper\\Data.dat", false, false},
        {moved, moved + "out\\Data.dat", true, true},
    };
    for (const Case& c : cases) {
        OwnedFolder owned(c.folder.c_str());
        EXPECT_EQ(c.leadsOutside, owned.LeadsOutside(c.path.c_str())) << c.path;
        // Asked again, the remembered folder answers alike.
        EXPECT_EQ(c.leadsOutside, owned.LeadsOutside(c.path.c_str())) << c.path;
        if (c.path.compare(0, c.folder.size(), c.folder) == 0) {
            EXPECT_EQ(c.linkOnTheWay, LinkOnTheWay(c.folder.c_str(), c.path.c_str())) << c.path;
        }
    }
    // One object asked round its folders, as an uninstall whose files alternate between
    // folders: each folder keeps its own answer.
    OwnedFolder owned(real.c_str());
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            if (c.folder == real) {
                EXPECT_EQ(c.leadsOutside, owned.LeadsOutside(c.path.c_str())) << c.path << ", round " << round;
            }
    for (const char* link : {"out", "sub\\out", "in"})
        RemoveUnixLink(real + link);
    RemoveUnixLink(dir / "Moved");
}

// Each file is deleted through the handle whose real location was found inside the folder: a
// folder swapped for a link after the folder's verdict was taken leads the deletion nowhere, a
// folder at a file's name stays, and a file held without delete sharing is refused.
TEST(OwnedFolder, RemovesOnlyThroughTheCheckedHandle) {
    TempFolder dir{"owned-remove"};
    TempFolder elsewhere{"elsewhere-remove"};
    std::string real = dir / "Real\\";
    for (const char* name : {"Mail.exe", "sub\\deeper\\Data.dat", "ReadOnly.dat", "Held.dat", "swap\\Data.dat",
                             "Folder.dat\\inside.txt"})
        WriteFileBytes(real + name, "the program's");
    for (const char* name : {"Data.dat", "File.dat"})
        WriteFileBytes(elsewhere / name, "not the program's");
    ASSERT_TRUE(SetFileAttributesA((real + "ReadOnly.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeUnixLink(real + "out", elsewhere.Path()));
    ASSERT_TRUE(MakeUnixLink(real + "Linked.dat", elsewhere / "File.dat"));
    ASSERT_TRUE(MakeUnixLink(dir / "Moved", dir / "Real"));
    std::string moved = dir / "Moved\\";
    HANDLE held = CreateFileA((real + "Held.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    OwnedFolder owned(real.c_str());
    // The folder's verdict taken while it is the program's own; then a user swaps it for a link.
    ASSERT_FALSE(owned.LeadsOutside((real + "swap\\Data.dat").c_str()));
    ASSERT_TRUE(MoveFileA((real + "swap").c_str(), (dir / "swapped").c_str()));
    ASSERT_TRUE(MakeUnixLink(real + "swap", elsewhere.Path()));
    // The remembered verdict still says inside: a deletion by path after it would reach elsewhere.
    EXPECT_FALSE(owned.LeadsOutside((real + "swap\\File.dat").c_str()));

    struct Case { std::string path; OwnedFolder::Removal removal; bool gone; } cases[] = {
        {real + "Mail.exe", OwnedFolder::kRemoved, true},
        {real + "sub\\deeper\\Data.dat", OwnedFolder::kRemoved, true},
        {real + "ReadOnly.dat", OwnedFolder::kRemoved, true},
        {real + "missing.dat", OwnedFolder::kRemoved, true},
        {real + "out\\Data.dat", OwnedFolder::kOutside, false},
        {real + "swap\\File.dat", OwnedFolder::kOutside, false},
        {real + "Folder.dat", OwnedFolder::kRefused, false},
        {real + "Held.dat", OwnedFolder::kRefused, false},
    };
    // A link at a file's own name: the link may go, what it leads to stays.
    {
        DWORD error = 0;
        owned.RemoveFile((real + "Linked.dat").c_str(), error);
        EXPECT_EQ("not the program's", ReadFileBytes(elsewhere / "File.dat"));
    }
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(c.removal, owned.RemoveFile(c.path.c_str(), error)) << c.path;
        if (c.removal == OwnedFolder::kRefused) {
            EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), error) << c.path;  // why, for the caller
        }
        EXPECT_EQ(c.gone, !PathExists(c.path)) << c.path;
    }
    // Through a link above the install folder, as a moved Program Files is.
    WriteFileBytes(real + "Again.exe", "the program's");
    OwnedFolder throughMoved(moved.c_str());
    DWORD error = 0;
    EXPECT_EQ(OwnedFolder::kRemoved, throughMoved.RemoveFile((moved + "Again.exe").c_str(), error));
    EXPECT_FALSE(PathExists(real + "Again.exe"));
    EXPECT_EQ((std::vector<std::string>{"Data.dat", "File.dat"}), FilesBelow(elsewhere.Path()));
    EXPECT_EQ("not the program's", ReadFileBytes(elsewhere / "Data.dat"));
    CloseHandle(held);
    for (const char* link : {"out", "swap", "Linked.dat"})
        RemoveUnixLink(real + link);
    RemoveUnixLink(dir / "Moved");
}

}  // namespace
