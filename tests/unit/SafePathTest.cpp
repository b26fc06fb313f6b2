#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "util/text/SafePath.h"

TEST(SafePath, ContainedRelativePath) {
    struct Case { const char* path; bool expected; } cases[] = {
        {"Mail.exe", true},
        {"bin\\Mail.exe", true},
        {"a..b\\c", true},
        {"..x", true},
        {"", false},
        {"C:\\Windows\\x.exe", false},
        {"C:x.exe", false},
        {"\\\\server\\share\\x", false},
        {"\\x.exe", false},
        {"/x.exe", false},
        {"..\\x.exe", false},
        {"bin\\..\\..\\x.exe", false},
        {"bin/../x.exe", false},
        {"bin\\..", false},
        {"a.txt:stream", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsContainedRelativePath(c.path)) << c.path;
}

TEST(SafePath, SingleName) {
    struct Case { const char* name; bool expected; } cases[] = {
        {"Mail Client", true},
        {"a.b", true},
        {"...", false},
        {" ", false},
        {". .", false},
        {".Mail ", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a\\b", false},
        {"a/b", false},
        {"*", false},
        {"Mail?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsSingleName(c.name)) << c.name;
}

TEST(SafePath, RegistryKeyName) {
    struct Case { std::string name; bool expected; } cases[] = {
        {"Mail", true},
        {"A/B", true},
        {"*", true},
        {"x?", true},
        {" ", true},
        {"...", true},
        {"mailto ", true},
        {std::string(255, 'k'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"a\\b", false},
        {"\\", false},
        {std::string(256, 'k'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsRegistryKeyName(c.name.c_str())) << c.name.size() << " " << c.name.substr(0, 20);
}

TEST(SafePath, PlainName) {
    struct Case { const char* name; bool expected; } cases[] = {
        {"SampleMail", true},
        {"Example Software", true},
        {".Mail", true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", false},
        {" ", false},
        {"a\\b", false},
        {"a/b", false},
        {"..\\..\\Documents", false},
        {"C:", false},
        {"C:App", false},
        {"\\\\srv\\share", false},
        {"//srv/share", false},
        // No character Windows refuses in a file name.
        {"App*", false},
        {"App?", false},
        {"A|B", false},
        {"A<B", false},
        {"A>B", false},
        {"A\"B", false},
        {"A:B", false},
        {"A\tB", false},
        {"A\x01" "B", false},
        {"A\x1F" "B", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsPlainName(c.name)) << c.name;
    if (GetACP() == 932) {
        // Trail bytes 0x7C and 0x5C are part of their characters, not '|' or '\\'.
        EXPECT_TRUE(IsPlainName("\x83\x7C"));               // ポ
        EXPECT_TRUE(IsPlainName("\x83\x7C\x95\x5C Mail"));  // ポ表 Mail
        EXPECT_FALSE(IsPlainName("\x83\x7C|"));
        EXPECT_FALSE(IsPlainName("\x95\x5C*"));
    }
}

TEST(SafePath, FitsMaxPathCountsCharacters) {
    EXPECT_TRUE(FitsMaxPath(std::string(MAX_PATH - 1, 'p').c_str()));
    EXPECT_FALSE(FitsMaxPath(std::string(MAX_PATH, 'p').c_str()));
    if (GetACP() == 932) {
        // 259 double-byte characters: 518 bytes, still one path the system takes.
        std::string wide;
        for (int i = 0; i < MAX_PATH - 1; ++i)
            wide += "\x95\x5C";
        EXPECT_TRUE(FitsMaxPath(wide.c_str()));
        EXPECT_FALSE(FitsMaxPath((wide + "\x95\x5C").c_str()));
    }
}
