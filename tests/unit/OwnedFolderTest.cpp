// Which files of an install folder the uninstall may delete: those whose folder really lies
// inside the install folder, wherever links above it lead.
#include <gtest/gtest.h>
#include <string>
#include "support/TestSupport.h"
#include "support/UnixLink.h"
#include "util/OwnedFolder.h"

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

}  // namespace
