// The directory list's lines: real folders under Wine, filled into a real list box.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "ui/CurrentDir.h"
#include "ui/DirList.h"
#include "ui/DirListModel.h"

using namespace testing_support;

namespace {

// Checks what the directory list shows for the current folder, on two levels. The DirListFill
// tests make real folders, change into them, fill a CDirList on a real list box and read its lines
// back: the path's folders first, one per line, then the sorted subfolders. The DirListModel tests
// call the functions for path lines, pictures, indents, ancestor paths and sorting directly with
// tables of cases. Filling depends on the process's current directory, which the fixture saves
// before a test and restores after it.
#define HYOU "\x95\x5C"  // 表 in code page 932: its second byte is a backslash

std::vector<std::string> Strings(const CList<CString>& list) {
    std::vector<std::string> out;
    // GetNext returns the element at pos and moves pos on; pos becomes NULL after the last one,
    // and an empty list starts with NULL, so it gives an empty vector.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(static_cast<const char*>(list.GetNext(pos)));
    return out;
}

// A hidden owner with the list box as the chooser's template makes it.
class DirListFill : public ::testing::Test {
protected:
    void SetUp() override {
        // FillIn changes the current directory of the whole process, so the old one is kept for
        // TearDown.
        GetCurrentDirectoryA(MAX_PATH, saved);
        owner = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
        // LBS_HASSTRINGS makes an owner-drawn list box keep its own copy of the text. Without it
        // the box would hold only item data, and FillIn could not read the lines back.
        HWND box = CreateWindowA("ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                 LBS_NOTIFY | WS_VSCROLL, 0, 0, 300, 200, owner, NULL, NULL, NULL);
        list.Attach(box);
    }
    void TearDown() override {
        // Leave the temp folder here, before the fixture's members are destroyed: Windows does not
        // remove a folder that is a process's current directory.
        SetCurrentDirectoryA(saved);
        // Destroying the owner destroys the list box too, as it is a child window.
        DestroyWindow(owner);
    }
    // Fills the list in folder and returns its lines.
    std::vector<std::string> FillIn(const std::string& folder) {
        // Fill takes no folder and works from the current directory, so the change must come
        // first. A failed change is reported with the folder's name, but the lines are still read.
        EXPECT_TRUE(ChangeDirectory(folder.c_str())) << folder;
        list.Fill();
        std::vector<std::string> lines;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            lines.push_back(static_cast<const char*>(text));
        }
        return lines;
    }
    // The part of the temp folder's path below C:\ as lines.
    std::vector<std::string> TempLines() {
        std::vector<std::string> lines = {"C:\\", "tests"};
        // "C:\tests\" has 9 characters, so the rest is the temp folder's own name with a closing
        // backslash, which the next line cuts off.
        std::string name = temp.Path().substr(9);
        lines.push_back(name.substr(0, name.size() - 1));
        return lines;
    }

    char saved[MAX_PATH] = "";
    HWND owner = NULL;
    CDirList list;
    TempFolder temp{"dirlist"};
};

TEST_F(DirListFill, FolderNamesInOrderWithoutDotNamesOrFiles) {
    struct Case {
        std::vector<std::string> folders;
        std::vector<std::string> files;
        std::vector<std::string> expected;
    } cases[] = {
        {{"beta", "Alpha", "gamma", ".config", "_tmp"}, {"aardvark.txt", "zeta"}, {"_tmp", "Alpha", "beta", "gamma"}},
        {{"b10", "B2", "a b", "a-b", "A.B"}, {}, {"a b", "a-b", "A.B", "b10", "B2"}},
        {{".hidden", ".."}, {".profile"}, {}},
        {{}, {"only.txt"}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a folder of its own, so that no case sees the subfolders of the one
        // before.
        std::string folder = temp / ("case" + std::to_string(++n));
        MakeDirs(folder);
        for (const std::string& name : c.folders)
            CreateDirectoryA((folder + "\\" + name).c_str(), NULL);
        for (const std::string& name : c.files)
            WriteFileBytes(folder + "\\" + name, "x");
        std::vector<std::string> expected = TempLines();
        expected.push_back("case" + std::to_string(n));
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(expected, FillIn(folder)) << "case " << n;
        EXPECT_EQ(3, list.m_nCurLevel);
        EXPECT_EQ(3, list.GetCurSel());
    }
}

TEST_F(DirListFill, DriveRootHasOneLineAtLevelZero) {
    std::vector<std::string> lines = FillIn("C:\\");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("C:\\", lines[0]);
    EXPECT_EQ(0, list.m_nCurLevel);
    EXPECT_EQ(0, list.GetCurSel());
    // The prefix's own folders, without regard to case.
    std::vector<std::string> known;
    for (const std::string& line : lines)
        if (line == "Program Files" || line == "ProgramData" || line == "tests" || line == "users" || line == "windows")
            known.push_back(line);
    // "Program Files" comes before "ProgramData" because the space (20) sorts before 'd' (64).
    EXPECT_EQ((std::vector<std::string>{"Program Files", "ProgramData", "tests", "users", "windows"}), known);
}

TEST_F(DirListFill, DeepPathHasOneLinePerFolder) {
    std::string deep = temp / "one\\Two\\three";
    MakeDirs(deep + "\\Sub");
    std::vector<std::string> expected = TempLines();
    expected.insert(expected.end(), {"one", "Two", "three", "Sub"});
    EXPECT_EQ(expected, FillIn(deep));
    // C:\, tests, the temp folder, one and Two are levels 0 to 4, so three is level 5. Sub comes
    // after it as a subfolder and does not count towards the level.
    EXPECT_EQ(5, list.m_nCurLevel);
    EXPECT_EQ(5, list.GetCurSel());
}

TEST_F(DirListFill, DoubleByteNameWithBackslashTrailByte) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    std::string hyou = temp / HYOU;
    // Makes 表, 表x inside it and inner inside that. Splitting the path at each 5C byte would cut
    // both names in two, which the expected lines would show.
    MakeDirs(hyou + "\\" HYOU "x\\inner");
    CreateDirectoryA((hyou + "\\a").c_str(), NULL);
    std::vector<std::string> expected = TempLines();
    expected.insert(expected.end(), {HYOU, "a", HYOU "x"});
    EXPECT_EQ(expected, FillIn(hyou));
    expected = TempLines();
    expected.insert(expected.end(), {HYOU, HYOU "x", "inner"});
    EXPECT_EQ(expected, FillIn(hyou + "\\" HYOU "x"));
    EXPECT_EQ(4, list.m_nCurLevel);
}

TEST(DirListModel, PathLines) {
    struct Case { const char* path; std::vector<std::string> lines; } cases[] = {
        {"C:\\", {"C:\\"}},
        {"C:\\Windows\\System", {"C:\\", "Windows", "System"}},
        {"C:\\a\\\\b\\", {"C:\\", "a", "b"}},
        {"\\\\server\\share\\docs", {"\\\\server", "share", "docs"}},
        {"\\\\server", {"\\\\server"}},
        {"D:\\" HYOU "\\x", {"D:\\", HYOU, "x"}},
    };
    for (const Case& c : cases) {
        // In other code pages 5C is a separator even after 95, so this case holds only in code
        // page 932.
        if (std::string(c.path).find(HYOU) != std::string::npos && !IsJapaneseCodePage())
            continue;
        CList<CString> lines;
        int level = AddPathLines(c.path, lines);
        EXPECT_EQ(c.lines, Strings(lines)) << c.path;
        EXPECT_EQ(static_cast<int>(c.lines.size()) - 1, level) << c.path;
    }
}

TEST(DirListModel, PicturesAndIndentsByLevel) {
    // Lines of C:\Windows\System with two subfolders: L = 2.
    struct Case { int index; int level; DirPicture picture; int left; } cases[] = {
        {0, 0, kCurrentFolderCell, 2},  {1, 0, kClosedFolderCell, 6},  {5, 0, kClosedFolderCell, 6},
        {0, 2, kOpenFolderCell, 2},     {1, 2, kOpenFolderCell, 6},    {2, 2, kCurrentFolderCell, 10},
        {3, 2, kClosedFolderCell, 14},  {4, 2, kClosedFolderCell, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.picture, LinePicture(c.index, c.level)) << c.index << "/" << c.level;
        // The expected indents follow 2 + 4 * min(index, level + 1). At level 2 the path lines
        // stand at 2, 6 and 10, and all subfolders share 14, however many there are.
        EXPECT_EQ(c.left, LinePictureLeft(c.index, c.level)) << c.index << "/" << c.level;
    }
}

TEST(DirListModel, AncestorPath) {
    struct Case { std::vector<const char*> lines; const char* path; } cases[] = {
        {{"C:\\"}, "C:\\"},
        {{"C:\\", "Program Files"}, "C:\\Program Files"},
        {{"C:\\", "Program Files", "Common Files"}, "C:\\Program Files\\Common Files"},
        {{"\\\\server"}, "\\\\server"},
        {{"\\\\server", "share"}, "\\\\server\\share"},
        {{"\\\\server", "share", "docs"}, "\\\\server\\share\\docs"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        CList<CString> lines;
        for (const char* line : c.lines)
            lines.AddTail(line);
        // A drive root already ends in a backslash, so none is added after it, while other lines
        // are joined with one. No lines give an empty path.
        EXPECT_STREQ(c.path, AncestorPath(lines));
    }
}

TEST(DirListModel, CompareFoldsLettersToLowerCase) {
    struct Case { const char* a; const char* b; int sign; } cases[] = {
        {"Alpha", "alpha", 0}, {"_tmp", "Alpha", -1}, {"beta", "Alpha", 1}, {"a", "ab", -1},
        {"Z", "[", 1},  // 'Z' comes before '[', 'z' after it
        {"", "", 0},
    };
    for (const Case& c : cases) {
        int result = CompareFolderNames(c.a, c.b);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1. "_tmp" against
        // "Alpha" shows the direction of folding: '_' (5F) comes before 'a' (61) but after 'A'
        // (41).
        EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << c.a << " / " << c.b;
    }
}

TEST(DirListModel, DoubleByteCharactersCompareWhole) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    // 表 (95 5C) against "\x95" followed by ']' (5D) or 'A' folded to 'a' (61): whole codes decide.
    EXPECT_LT(CompareFolderNames(HYOU, "\x95\x5D"), 0);
    EXPECT_EQ(0, CompareFolderNames("\x82\x60", "\x82\x60"));  // Ａ is not folded byte by byte
    EXPECT_NE(0, CompareFolderNames("\x82\x60", "\x82\x81"));
    // The lead byte 95 must count as more than 'z' (7A); as a signed char it would be negative and
    // sort first.
    EXPECT_GT(CompareFolderNames(HYOU, "z"), 0);
}

TEST(DirListModel, SortKeepsEqualNamesInTheirOrder) {
    std::vector<CString> names = {"b", "B", "a", "b", "A", "c", "a"};
    // Sorting pointers lets the test tell equal names apart: both "b" entries have the same text
    // but different addresses.
    std::vector<const CString*> order;
    for (const CString& name : names)
        order.push_back(&name);
    SortFolderNames(order.data(), static_cast<int>(order.size()));
    std::vector<const CString*> expected = {&names[2], &names[4], &names[6], &names[0], &names[1], &names[3], &names[5]};
    EXPECT_EQ(expected, order);
}

TEST(DirListModel, SortMatchesInsertionOrderOnManyNames) {
    // Insertion as each name arrives is the reference order; the merge sort must agree.
    std::vector<CString> names;
    // A fixed seed gives the same names on each run. Six first and four second letters make 24
    // spellings, but only 8 names once case is folded, so 500 names contain many ties.
    unsigned seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245 + 12345;
        char text[8];
        wsprintfA(text, "%c%c", "aAbB_c"[(seed >> 16) % 6], "xyXY"[(seed >> 20) % 4]);
        names.push_back(text);
    }
    std::vector<const CString*> reference;
    // Addresses are taken only now that names is full, since push_back may move the elements while
    // it grows.
    for (const CString& name : names) {
        auto it = reference.begin();
        // Going past equal names too puts a new one after them, which keeps ties in order of
        // arrival.
        while (it != reference.end() && CompareFolderNames(**it, name) <= 0)
            ++it;
        reference.insert(it, &name);
    }
    std::vector<const CString*> sorted;
    for (const CString& name : names)
        sorted.push_back(&name);
    SortFolderNames(sorted.data(), static_cast<int>(sorted.size()));
    EXPECT_EQ(reference, sorted);
}

}  // namespace
