#include <gtest/gtest.h>
#include <string>
#include "app/CommandLine.h"
#include "framework/AfxWinApp.h"
#include "util/system/UninstallCommand.h"

TEST(CommandLine, ModeFromArgument) {
    struct Case { const char* argument; SetupMode expected; } cases[] = {
        {"u", kModeUninstall}, {"U", kModeUninstall}, {"s", kModeSilent}, {"S", kModeSilent},
        {"", kModeInstall},    {"u ", kModeInstall},  {"/u", kModeInstall}, {"-s", kModeInstall},
        {"u x", kModeInstall}, {"uu", kModeInstall},  {"x", kModeInstall},
        {"us", kModeQuietUninstall}, {"US", kModeQuietUninstall}, {"uS", kModeQuietUninstall},
        {"us ", kModeInstall}, {"u s", kModeInstall}, {"/us", kModeInstall}, {"usx", kModeInstall},
        {"su", kModeInstall},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ModeFromArgument(c.argument)) << "'" << c.argument << "'";
}

TEST(CommandLine, FrameworkArgumentsAfterTheProgramName) {
    struct Case { const char* commandLine; const char* expected; } cases[] = {
        {"setup.exe u", "u"},
        {"\"C:\\Program Files\\setup.exe\" s", "s"},
        {"\"C:\\Program Files\\setup.exe\"s", ""},  // the name ends only at a blank
        {"setup.exe   u ", "u "},
        {"setup.exe\tu", "u"},
        {"setup.exe", ""},
        {"C:\\Program Files\\App\\SETUP.EXE u", "Files\\App\\SETUP.EXE u"},
    };
    for (const auto& c : cases) {
        std::string line = c.commandLine;
        EXPECT_STREQ(c.expected, AfxCommandLineArguments(&line[0])) << c.commandLine;
    }
}

TEST(CommandLine, UnquotedOwnPathWithBlanks) {
    const char* exe = "C:\\Program Files\\Pub\\App\\SETUP.EXE";
    struct Case { const char* commandLine; const char* expected; } cases[] = {
        {"C:\\Program Files\\Pub\\App\\SETUP.EXE u", "u"},
        {"c:\\program files\\pub\\app\\setup.exe U", "U"},
        {"C:\\Program Files\\Pub\\App\\SETUP.EXE", ""},
        {"C:\\Program Files\\Pub\\App\\SETUP.EXE  s", "s"},
        // Anything else keeps the framework's text.
        {"\"C:\\Program Files\\Pub\\App\\SETUP.EXE\" u", nullptr},
        {"C:\\Program Files\\Pub\\App\\SETUP.EXEx u", nullptr},
        {"C:\\Other\\SETUP.EXE u", nullptr},
    };
    for (const auto& c : cases) {
        std::string line = c.commandLine;
        const char* framework = AfxCommandLineArguments(&line[0]);
        const char* expected = c.expected ? c.expected : framework;
        EXPECT_STREQ(expected, ModeArgument(line.c_str(), framework, exe)) << c.commandLine;
    }
}

TEST(UninstallCommand, QuotedWhenWrittenBothFormsWhenRead) {
    EXPECT_STREQ("\"C:\\Program Files\\Pub\\App\\SETUP.EXE\" u",
                 UninstallCommandText("C:\\Program Files\\Pub\\App\\SETUP.EXE"));
    EXPECT_STREQ("\"C:\\Program Files\\Pub\\App\\SETUP.EXE\" us",
                 QuietUninstallCommandText("C:\\Program Files\\Pub\\App\\SETUP.EXE"));
    EXPECT_STREQ("C:\\Program Files\\Pub\\App\\SETUP.EXE",
                 UninstallCommandProgram("\"C:\\Program Files\\Pub\\App\\SETUP.EXE\" us"));
    struct Case { const char* command; const char* program; const char* folder; } cases[] = {
        {"\"C:\\Program Files\\Pub\\App\\SETUP.EXE\" u", "C:\\Program Files\\Pub\\App\\SETUP.EXE",
         "C:\\Program Files\\Pub\\App\\"},
        // Written unquoted by earlier versions.
        {"C:\\Program Files\\Pub\\App\\SETUP.EXE u", "C:\\Program Files\\Pub\\App\\SETUP.EXE",
         "C:\\Program Files\\Pub\\App\\"},
        {"D:\\Apps\\setup.new.exe U", "D:\\Apps\\setup.new.exe", "D:\\Apps\\"},
        {"\"D:\\Apps\\SETUP.EXE", "D:\\Apps\\SETUP.EXE", "D:\\Apps\\"},
        {"D:\\Apps\\SETUP.EXE", "D:\\Apps\\SETUP.EXE", "D:\\Apps\\"},
        {"\"SETUP.EXE\" u", "", ""},
        {"SETUP.EXE u", "", ""},
        {"\"\"", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.program, UninstallCommandProgram(c.command)) << c.command;
        EXPECT_STREQ(c.folder, UninstallCommandFolder(c.command)) << c.command;
    }
}
