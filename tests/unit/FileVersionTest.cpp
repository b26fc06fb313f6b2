#include <gtest/gtest.h>
#include <string>
#include "support/TestSupport.h"
#include "util/folder/FileVersion.h"

using namespace testing_support;

TEST(ReadFileVersion, ProductVersionOfTheResourceOrNone) {
    TempFolder dir;
    WriteFileBytes(dir / "text.exe", "not a program");
    struct Case { std::string path; bool found; std::string text; } cases[] = {
        {FixtureVersionedExe(), true, "2.5.0.7"},           // the product version, not the file version
        {SetupExe(), true, Env("SETUP_VERSION") + ".0"},     // the project's version, stamped by the build
        {FixtureMainExe(), false, ""},                      // a program without a version resource
        {dir / "text.exe", false, ""},
        {dir / "missing.exe", false, ""},
    };
    for (const auto& c : cases) {
        FileVersion version = {};
        ASSERT_EQ(c.found, ReadFileVersion(c.path.c_str(), version)) << c.path;
        if (c.found) {
            EXPECT_STREQ(c.text.c_str(), FileVersionText(version)) << c.path;
        }
    }
}
