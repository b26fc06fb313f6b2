// File names compared as Windows compares them: every letter folded by the system's upper-case
// table, in the wide form of the code page's names. One table, written in UTF-16; each pass
// takes the rows its code page spells.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "util/text/FileNameCompare.h"
#include "util/text/PathSet.h"
#include "util/text/RepeatedTargets.h"
#include "util/text/WidePath.h"

using namespace testing_support;

namespace {

// The ANSI form of a wide text; false when the code page cannot spell it whole.
bool Spell(const wchar_t* wide, std::string& ansi) {
    BOOL usedDefault = FALSE;
    char buffer[512];
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, buffer, sizeof(buffer), NULL, &usedDefault);
    if (length <= 0 || usedDefault)
        return false;
    ansi = buffer;
    return true;
}

std::wstring Wide(const std::string& ansi) {
    wchar_t buffer[512];
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, buffer, 512);
    return std::wstring(buffer, length > 0 ? length - 1 : 0);
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

struct NamePair {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
};

const NamePair kPairs[] = {
    {L"Readme.txt", L"README.TXT", true},
    {L"a_b.txt", L"A_B.TXT", true},
    {L"a.txt", L"b.txt", false},
    {L"übersicht.txt", L"Übersicht.txt", true},
    {L"ÜBERSICHT.TXT", L"übersicht.txt", true},
    {L"über.txt", L"uber.txt", false},   // an accent is no letter case
    {L"Straße.txt", L"STRASSE.TXT", false},  // ß has no capital in the table: never SS
    {L"Straße.txt", L"straße.TXT", true},
    {L"ß", L"ss", false},
    {L"Æsop.txt", L"æsop.txt", true},
    {L"σ.txt", L"Σ.txt", true},
    {L"ΣΕΛΙΔΑ.txt", L"σελιδα.txt", true},
    {L"ς.txt", L"σ.txt", false},   // the final sigma keeps its own place
    {L"ς.txt", L"Σ.txt", false},
    {L"Ωμέγα.txt", L"ωμέγα.txt", true},
    {L"ａｂｃ.txt", L"ＡＢＣ.txt", true},  // full-width letters fold like the others
    {L"Ｆ", L"ｆ", true},
    {L"ａ", L"a", false},  // a full-width letter is not its ASCII twin
    {L"Бланк.txt", L"бланк.txt", true},
    {L"ヂ.txt", L"ア.txt", false},  // code page 932: 83 61 and 83 41, trail bytes 'a' and 'A'
    {L"ッ.txt", L"ィ.txt", false},  // 83 62 and 83 42: 'b' and 'B'
    {L"表.txt", L"表.TXT", true},   // 95 5C: a trail byte that is a backslash
    {L"Docs\\Guide.txt", L"docs\\GUIDE.txt", true},
    {L"Docs\\Guide.txt", L"Docs/Guide.txt", false},  // callers normalise the separators
    {L"abc", L"abcd", false},
    {L"", L"", true},
};

// Each pair, in the ANSI forms this pass's code page spells, through the helper and the sets
// the install and the uninstall build on it.
TEST(FileNameCompare, NamesFoldAsTheFileSystemFolds) {
    int spelled = 0;
    for (const NamePair& pair : kPairs) {
        std::string a, b;
        if (!Spell(pair.a, a) || !Spell(pair.b, b))
            continue;
        ++spelled;
        std::string what = a + " / " + b;
        EXPECT_EQ(pair.same, SameFileName(a.c_str(), b.c_str())) << what;
        EXPECT_EQ(pair.same, SameFileName(b.c_str(), a.c_str())) << what;
        EXPECT_EQ(pair.same, CompareWideFileNames(pair.a, -1, pair.b, -1) == 0) << what;
        EXPECT_EQ(pair.same, CompareWideFileNames(pair.a, -1, pair.b, -1, kUpperCaseTable) == 0) << what;

        CList<CString> list;
        list.AddTail(a.c_str());
        list.AddTail(b.c_str());
        RepeatedTargets repeats(list, "SETUP.EXE", "SETUP.INF");
        bool slash = a.find('/') != std::string::npos || b.find('/') != std::string::npos;  // one file to it
        EXPECT_EQ(pair.same || slash ? 0 : 1, repeats.FirstNaming(1)) << what;
        CList<CString> one;
        one.AddTail(a.c_str());
        EXPECT_EQ(pair.same, PathSet(one).Contains(b.c_str())) << what;
    }
    // English: the Latin rows; Japanese: the Greek, Cyrillic, full-width and kana rows.
    EXPECT_GE(spelled, 12) << "code page " << GetACP();
}

// The trail byte of a double-byte character is no letter: only the whole character folds.
TEST(FileNameCompare, TrailBytesOfCodePage932AreNotLetters) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    struct Case { const char* a; const char* b; bool same; } cases[] = {
        {"\x83\x61", "\x83\x41", false},  // ヂ, ア
        {"x\x83\x61.txt", "X\x83\x41.TXT", false},
        {"\x82\x86", "\x82\x65", true},  // ｆ, Ｆ
        {"\x83\xD0", "\x83\xB0", true},  // σ, Σ
        {"\x84\x71", "\x84\x41", true},  // б, Б
        {"\x95\x5C\\a", "\x95\x5C\\A", true},  // 表\a
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, SameFileName(c.a, c.b)) << c.a << " / " << c.b;
}

// The names of every row and a few around the ASCII letters, in every order: the helper's
// order (a table of the single bytes, the wide forms after a double-byte character) is the
// order of the wide forms, and total, so qsort and bsearch hold.
TEST(FileNameCompare, OneTotalOrder) {
    std::vector<std::string> names = {"", "a", "A", "_", "[", "`", "{", "~", "a_b", "aB", "ab", "a\\b", "Z", "z0",
                                      "\x7F", "x.txt"};
    for (const NamePair& pair : kPairs) {
        std::string a, b;
        if (Spell(pair.a, a))
            names.push_back(a);
        if (Spell(pair.b, b))
            names.push_back(b);
        if (Spell(pair.a, a) && Spell(pair.b, b))
            names.push_back(a + b);
    }
    for (int byte = 0x80; byte < 0x100; ++byte)  // every single byte the code page has
        if (!IsDBCSLeadByte(static_cast<BYTE>(byte)))
            names.push_back(std::string("n") + static_cast<char>(byte));
    size_t count = names.size();
    std::vector<int> order(count * count);
    for (size_t i = 0; i < count; ++i) {
        std::wstring wide = Wide(names[i]);
        for (size_t j = 0; j < count; ++j) {
            std::wstring other = Wide(names[j]);
            int sign = Sign(CompareFileNames(names[i].c_str(), names[j].c_str()));
            order[i * count + j] = sign;
            ASSERT_EQ(Sign(CompareWideFileNames(wide.c_str(), -1, other.c_str(), -1)), sign)
                << names[i] << " / " << names[j];
            ASSERT_EQ(Sign(CompareWideFileNames(wide.c_str(), -1, other.c_str(), -1, kUpperCaseTable)), sign)
                << names[i] << " / " << names[j] << ": the two foldings differ";
            ASSERT_EQ(sign, Sign(CompareFileNames(names[i].c_str(), static_cast<int>(names[i].size()),
                                                  names[j].c_str(), static_cast<int>(names[j].size()))));
        }
    }
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j) {
            ASSERT_EQ(order[i * count + j], -order[j * count + i]) << names[i] << " / " << names[j];
            for (size_t k = 0; k < count; ++k) {
                if (order[i * count + j] <= 0 && order[j * count + k] <= 0) {
                    ASSERT_LE(order[i * count + k], 0) << names[i] << " / " << names[j] << " / " << names[k];
                }
            }
        }
    std::vector<const char*> sorted;
    for (const std::string& name : names)
        sorted.push_back(name.c_str());
    auto compare = [](const void* a, const void* b) {
        return CompareFileNames(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
    };
    qsort(sorted.data(), sorted.size(), sizeof(const char*), compare);
    for (const std::string& name : names) {
        const char* key = name.c_str();
        EXPECT_NE(nullptr, bsearch(&key, sorted.data(), sorted.size(), sizeof(const char*), compare)) << name;
    }
}

// A folder's text at the start of a path, as the install-folder check and the waiting
// replacements take it: whole characters, letters folded.
TEST(FileNameCompare, StartsWithAndEndsWith) {
    struct Case { const wchar_t* text; const wchar_t* part; bool starts; bool ends; } cases[] = {
        {L"C:\\Pub\\App\\Mail.exe", L"C:\\Pub\\App\\", true, false},
        {L"c:\\PUB\\app\\Mail.exe", L"C:\\Pub\\App\\", true, false},
        {L"C:\\Pub\\Apps\\Mail.exe", L"C:\\Pub\\App\\", false, false},
        {L"C:\\Pub", L"C:\\Pub\\App\\", false, false},
        {L"anything", L"", true, true},
        {L"C:\\ÜBER\\Mail.exe", L"c:\\über\\", true, false},
        {L"C:\\ΣΕΛΙΔΑ\\Mail.exe", L"c:\\σελιδα\\", true, false},
        {L"C:\\ア\\Mail.exe", L"C:\\ヂ\\", false, false},
        {L"Mail.exe.~OLD", L".~old", false, true},
        {L"Übersicht.txt.~new", L".~NEW", false, true},
        {L"ア.~old", L"ヂ.~old", false, false},
        {L"表.txt", L"\\.txt", false, false},  // 表 ends in the byte of a backslash
    };
    for (const auto& c : cases) {
        std::string text, part;
        if (!Spell(c.text, text) || !Spell(c.part, part))
            continue;
        EXPECT_EQ(c.starts, StartsWithFileName(text.c_str(), part.c_str())) << text << " / " << part;
        EXPECT_EQ(c.ends, EndsWithFileName(text.c_str(), part.c_str())) << text << " / " << part;
    }
}

// The real locations the uninstall compares are wide already: the same folding.
TEST(FileNameCompare, WidePathsFoldTheSame) {
    struct Case { const wchar_t* path; const wchar_t* folder; bool below; bool same; } cases[] = {
        {L"C:\\Apps\\Übersicht", L"c:\\apps\\übersicht", true, true},
        {L"C:\\Apps\\Σ\\x.txt", L"C:\\apps\\σ", true, false},
        {L"C:\\Apps\\ς\\x.txt", L"C:\\apps\\σ", false, false},
        {L"C:\\STRASSE\\x.txt", L"C:\\Straße", false, false},
        {L"C:\\ＡＢＣ\\x", L"C:\\ａｂｃ\\", true, false},
    };
    for (const auto& c : cases) {
        WidePath path, folder;
        ASSERT_TRUE(path.Set(c.path, lstrlenW(c.path)));
        ASSERT_TRUE(folder.Set(c.folder, lstrlenW(c.folder)));
        EXPECT_EQ(c.below, path.IsAtOrBelow(folder)) << static_cast<int>(&c - cases);
        EXPECT_EQ(c.same, path.SameAs(folder)) << static_cast<int>(&c - cases);
    }
}

}  // namespace
