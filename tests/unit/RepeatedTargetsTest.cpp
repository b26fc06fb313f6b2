// [Files] entries that name one file of the install folder, as Windows resolves names.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "util/text/RepeatedTargets.h"

using namespace testing_support;

namespace {

TEST(RepeatedTargets, NormalizedRelativePath) {
    struct Case { const char* path; const char* normalized; } cases[] = {
        {"A.txt", "A.txt"},
        {"Docs/Guide.txt", "Docs\\Guide.txt"},
        {"Docs\\\\Guide.txt", "Docs\\Guide.txt"},
        {"Docs/\\./Guide.txt", "Docs\\Guide.txt"},
        {".\\a.TXT", "a.TXT"},
        {"Docs\\", "Docs"},
        {"..\\Up.dll", "..\\Up.dll"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.normalized, NormalizedRelativePath(c.path)) << c.path;
}

// Per entry: passed over as the program's own, which entry it repeats, whether it may place its
// file once the entries before it in the list have placed theirs.
TEST(RepeatedTargets, FirstEntryWinsAndTheProgramsOwnFilesArePassedOver) {
    struct Case {
        std::vector<const char*> entries;
        std::vector<int> firstNaming;  // kOwnFile (-1) for the program's own
        std::vector<bool> mayPlace;    // each entry placing its file in turn
    } cases[] = {
        {{"A.txt", "B.txt"}, {0, 1}, {true, true}},
        {{"A.txt", "a.TXT"}, {0, 0}, {true, false}},
        {{"Help.txt>Docs\\Help.txt", "Other.txt>docs/HELP.txt", "Docs\\Help.txt"}, {0, 0, 0}, {true, false, false}},
        {{"Mail.ini", "Mail.ini>Config\\Mail.ini", "Config\\Mail.ini"}, {0, 0, 2}, {true, false, true}},
        {{"SETUP.EXE", "App.exe", "x.dat>setup.inf", "SubDir\\SETUP.EXE"}, {-1, 1, -1, 3}, {false, true, false, true}},
    };
    for (const auto& c : cases) {
        CList<CString> list;
        for (const char* entry : c.entries)
            list.AddTail(entry);
        RepeatedTargets repeats(list, "SETUP.EXE", "SETUP.INF");
        for (size_t i = 0; i < c.entries.size(); ++i) {
            int index = static_cast<int>(i);
            EXPECT_EQ(c.firstNaming[i], repeats.FirstNaming(index)) << c.entries[i];
            EXPECT_EQ(c.firstNaming[i] == RepeatedTargets::kOwnFile, repeats.IsOwnFile(index)) << c.entries[i];
            EXPECT_EQ(c.mayPlace[i], repeats.MayPlace(index)) << c.entries[i];
            if (repeats.MayPlace(index))
                repeats.Placed(index);
        }
    }
}

// An entry whose source the package lacks places nothing, so the next one naming the file may.
TEST(RepeatedTargets, NextEntryPlacesWhatTheFirstCouldNot) {
    CList<CString> list;
    for (const char* entry : {"Gone.txt>A.txt", "New.txt>a.txt", "A.TXT"})
        list.AddTail(entry);
    RepeatedTargets repeats(list, "SETUP.EXE", "SETUP.INF");
    EXPECT_TRUE(repeats.MayPlace(0));
    EXPECT_TRUE(repeats.MayPlace(1));
    repeats.Placed(1);
    EXPECT_FALSE(repeats.MayPlace(2));
}

TEST(RepeatedTargets, DoubleByteNamesDifferByTheirSecondByte) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    // 表 ends in the byte of a backslash, ソ in that of a letter: neither is a separator or a case.
    CList<CString> list;
    std::string hyou = Ansi("表.txt"), so = Ansi("ソ.txt"), soUpper = Ansi("ソ.TXT");
    for (const std::string& entry : {hyou, so, soUpper})
        list.AddTail(entry.c_str());
    RepeatedTargets repeats(list, "SETUP.EXE", "SETUP.INF");
    EXPECT_EQ(0, repeats.FirstNaming(0));
    EXPECT_EQ(1, repeats.FirstNaming(1));
    EXPECT_EQ(1, repeats.FirstNaming(2));
    EXPECT_STREQ(hyou.c_str(), NormalizedRelativePath(hyou.c_str()));
}

}  // namespace
