#include <gtest/gtest.h>
#include "util/SafePath.h"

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
