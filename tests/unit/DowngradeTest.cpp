#include <gtest/gtest.h>
#include <string>
#include "app/Downgrade.h"

TEST(ParseVersionText, DisplayVersionsAndWhatIsUnknown) {
    struct Case { const char* text; bool known; FileVersion version; } cases[] = {
        {"4.0.0.0", true, {4, 0, 0, 0}},
        {"4.0.0", true, {4, 0, 0, 0}},
        {"3.2.1", true, {3, 2, 1, 0}},
        {"10", true, {10, 0, 0, 0}},
        {"2.5.0.7", true, {2, 5, 0, 7}},
        {"65535.0.1.2", true, {65535, 0, 1, 2}},
        {"65536.0", false, {}},
        {"1.2.3.4.5", false, {}},
        {"", false, {}},
        {"v4.0", false, {}},
        {"4.0 beta", false, {}},
        {"4..0", false, {}},
        {"4.0.", false, {}},
        {" 4.0", false, {}},
    };
    for (const Case& c : cases) {
        FileVersion version = {9, 9, 9, 9};
        ASSERT_EQ(c.known, ParseVersionText(c.text, version)) << c.text;
        if (c.known) {
            EXPECT_EQ(0, CompareVersions(version, c.version)) << c.text;
        }
    }
}

TEST(CompareVersions, PartByPartFromTheMajor) {
    struct Case { FileVersion a, b; int sign; } cases[] = {
        {{3, 2, 1, 0}, {4, 0, 0, 0}, -1},
        {{4, 0, 0, 0}, {3, 2, 1, 0}, 1},
        {{2, 5, 0, 7}, {2, 5, 0, 7}, 0},
        {{2, 5, 0, 7}, {2, 5, 1, 0}, -1},
        {{2, 10, 0, 0}, {2, 9, 0, 0}, 1},  // numbers, not texts
        {{1, 0, 0, 1}, {1, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        int result = CompareVersions(c.a, c.b);
        EXPECT_EQ(c.sign, result > 0 ? 1 : result < 0 ? -1 : 0)
            << FileVersionText(c.a) << " against " << FileVersionText(c.b);
    }
}
