#include <gtest/gtest.h>
#include "support/TestSupport.h"
#include "util/text/Text.h"

using testing_support::IsJapaneseCodePage;

// Double-byte characters of code page 932 whose second byte is a backslash or a letter.
#define HYOU "\x95\x5C"  // 表
#define SO "\x83\x5C"    // ソ
#define NOU "\x94\x5C"   // 能
#define DB_A "\x82\x61"  // ａ (trail byte 'a')

TEST(Text, FindFirstAndLastChar) {
    struct Case { const char* text; char ch; int first; int last; } cases[] = {
        {"C:\\a\\b", '\\', 2, 4},
        {"abc", '\\', kNotFound, kNotFound},
        {"", '.', kNotFound, kNotFound},
        {"a>b>c", '>', 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.first, FindFirstChar(c.text, c.ch)) << c.text;
        EXPECT_EQ(c.last, FindLastChar(c.text, c.ch)) << c.text;
    }
}

TEST(Text, UpToLast) {
    struct Case { const char* text; char ch; const char* expected; } cases[] = {
        {"C:\\x\\setup.exe", '.', "C:\\x\\setup."},
        {"C:\\x\\setup.exe", '\\', "C:\\x\\"},
        {"no dot", '.', ""},
        {"", '\\', ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, UpToLast(c.text, c.ch)) << c.text;
}

TEST(Text, SplitFileEntry) {
    struct Case { const char* entry; const char* source; const char* target; } cases[] = {
        {"a.exe", "a.exe", "a.exe"},
        {"a>b>c", "a", "b>c"},
        {">b", "", "b"},
        {"a.exe>bin\\b.exe", "a.exe", "bin\\b.exe"},
        {"a > b", "a ", " b"},
        {"a>", "a", ""},
    };
    for (const Case& c : cases) {
        CString source, target;
        SplitFileEntry(c.entry, source, target);
        EXPECT_STREQ(c.source, source) << c.entry;
        EXPECT_STREQ(c.target, target) << c.entry;
        EXPECT_STREQ(c.target, EntryTarget(c.entry)) << c.entry;
    }
}

TEST(Text, EnsureTrailingBackslash) {
    struct Case { const char* text; const char* expected; } cases[] = {
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:\\dir", "C:\\dir\\"},
        {"", "\\"},
        {"\\", "\\"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, EnsureTrailingBackslash(c.text)) << c.text;
}

TEST(Text, HasExtension) {
    struct Case { const char* text; const char* ext; bool expected; } cases[] = {
        {"CONFIG.INI", ".ini", true},
        {"a.Kwd", ".kwd", true},
        {"Mail.EXE", ".exe", true},
        {"ini", ".ini", false},
        {".ini", ".ini", true},
        {"a.inix", ".ini", false},
        {"help.hlp", ".chm", false},
        {"", ".ini", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, HasExtension(c.text, c.ext)) << c.text << " " << c.ext;
}

TEST(Text, PathFileName) {
    struct Case { const char* text; const char* expected; } cases[] = {
        {"C:\\a\\b.exe", "b.exe"},
        {"C:\\a\\b\\", "b\\"},
        {"b.exe", "b.exe"},
        {"", ""},
        {"\\", "\\"},
        {"a\\\\", "\\"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, PathFileName(c.text)) << c.text;
}

TEST(Text, PathFileNameWithSeparator) {
    struct Case { const char* text; const char* separator; const char* expected; } cases[] = {
        {"a::b::c", "::", "c"},
        {"a::b::", "::", "b::"},
        {"abc", "", "abc"},
        {"a:::b", "::", "b"},  // overlapping occurrences: the last one followed by text wins
        {"abc", "x", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, PathFileName(c.text, c.separator)) << c.text;
}

TEST(Text, FindNoCase) {
    struct Case { const char* text; const char* pattern; int expected; } cases[] = {
        {"C:\\PROGRAM FILES\\PUB\\APP\\MAIL.EXE", "pub\\app\\", 17},
        {"abc", "ABC", 0},
        {"abc", "abcd", kNotFound},
        {"", "", kNotFound},
        {"x", "", 0},
        {"\xC4x", "\xE4x", kNotFound},  // only A to Z fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FindNoCase(c.text, c.pattern)) << c.text << " / " << c.pattern;
}

TEST(Text, DoubleByteTrailBytesAreNotSeparators) {
    if (!IsJapaneseCodePage())
        GTEST_SKIP() << "needs code page 932";
    // 表 ends with 0x5C: neither a separator for the scans nor a dot.
    EXPECT_EQ(2, FindLastChar("C:\\" HYOU, '\\'));
    EXPECT_STREQ("C:\\", UpToLast("C:\\" HYOU, '\\'));
    EXPECT_STREQ(HYOU, PathFileName("C:\\dir\\" HYOU));
    EXPECT_STREQ(SO NOU, PathFileName("C:\\" SO NOU));
    CString source, target;
    SplitFileEntry(HYOU ">" SO, source, target);
    EXPECT_STREQ(HYOU, source);
    EXPECT_STREQ(SO, target);
    EXPECT_STREQ(SO, EntryTarget(HYOU ">" SO));
    EXPECT_EQ(kNotFound, FindFirstChar(DB_A, 'a'));
    // ...nor a trailing backslash: a folder ending in it gets its separator.
    EXPECT_STREQ("C:\\" HYOU "\\", EnsureTrailingBackslash("C:\\" HYOU));
    EXPECT_STREQ("C:\\" HYOU "\\", EnsureTrailingBackslash("C:\\" HYOU "\\"));
    // FindNoCase is byte-wise.
    EXPECT_EQ(1, FindNoCase(HYOU, "\\"));
}
