// The settings checker run as a publisher runs it: on a folder, reading its output and exit code.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "support/Snapshot.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

struct CheckRun {
    DWORD exitCode = 99;
    std::string output;  // standard output and standard error
    // The lines after "Verdict:", each problem without its "- ".
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        size_t verdict = output.find("\nVerdict:");
        if (verdict == std::string::npos)
            return problems;
        for (size_t line = output.find("\n- ", verdict); line != std::string::npos; line = output.find("\n- ", line + 1)) {
            size_t end = output.find_first_of("\r\n", line + 3);
            problems.push_back(output.substr(line + 3, end == std::string::npos ? std::string::npos : end - line - 3));
        }
        return problems;
    }
};

CheckRun RunChecker(const std::string& argument, const TempFolder& dir, const std::string& option = "") {
    CheckRun run;
    static int counter = 0;
    std::string outputPath = dir / ("output" + std::to_string(++counter) + ".txt");
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
    HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                &inherit, CREATE_ALWAYS, 0, NULL);
    if (output == INVALID_HANDLE_VALUE)
        return run;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + SetupCheckExe() + "\" " + (option.empty() ? "" : option + " ") + "\"" + argument + "\"";
    // The checker shares the test's console: a console of its own would start a console host.
    if (CreateProcessA(NULL, &commandLine[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(output);
    run.output = ReadFileBytes(outputPath);
    DeleteFileA(outputPath.c_str());
    return run;
}

std::string Fixture(const std::string& name) { return DosPath(Env("TEST_SOURCE_DIR") + "/checker/fixtures/" + name); }

// Each fixture shows one mistake; the verdict names it and nothing else.
TEST(SettingsChecker, EachMistakeAndItsVerdict) {
    TempFolder dir{"check"};
    struct Case { const char* fixture; DWORD exitCode; std::vector<std::string> problems; } cases[] = {
        {"comment-after-value", 1,
         {"File1=Readme.txt   ; shown after the install: a comment after the value is part of the value",
          "File1=Readme.txt   ; shown after the install: skipped: the source "}},
        {"missing-source", 1, {"File1=Missing.dll: skipped: the source "}},
        {"leaves-folder", 1, {"File1=..\\Shared\\Common.dll: skipped: the source leaves its folder"}},
        {"ini-renamed", 1,
         {"File1=App.ini>Config\\App.ini: a settings-type file (.ini, .kwd) is installed under its source name "
          "App.ini, not Config\\App.ini; the uninstall removes App.ini (named in the install record) and also "
          "Config\\App.ini, which the install does not place"}},
        {"gap", 1, {"[Files] File2 is missing: File3 is never read"}},
        {"empty-apptitle", 1, {"AppTitle is empty or missing: the setup program does nothing at all"}},
        {"group-not-installed", 1,
         {"Item1=Manual.pdf>Manual: the shortcut points at Manual.pdf, which the install does not put into the "
          "install folder"}},
        {"product-not-a-name", 1, {"Product=Check\\App: not a shortcut name inside its folder; no shortcuts are made"}},
        {"apptitle-not-plain", 1, {"AppTitle=..\\Shared, Vender=Check Tests: each must be one plain name"}},
        {"vender-refused-character", 1,
         {"AppTitle=CheckApp, Vender=Check|Tests: each must be one plain name, and the default folder and uninstall "
          "key must fit the system's limits; the setup program changes nothing (exit code 4); Vender holds '|', "
          "which Windows refuses in file names"}},
        {"repeated-target", 1,
         {"File2=App.exe>docs/README.TXT: names the same file as File1=Readme.txt>Docs\\Readme.txt (letter case and / "
          "do not tell files apart); only the first is copied",
          "File3=SETUP.EXE: names the setup program or its settings file, which the install copies itself (they are "
          "the uninstaller); this entry is passed over"}},
        {"shipped-journal", 1,
         {"App-1.0-setup.jnl: a run journal in the package folder",
          "SETUP.JNL: a run journal in the package folder"}},
        {"no-uninstall-entry", 0, {}},
    };
    for (const auto& c : cases) {
        CheckRun run = RunChecker(Fixture(c.fixture), dir);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.fixture << "\n" << run.output;
        std::vector<std::string> problems = run.Problems();
        ASSERT_EQ(c.problems.size(), problems.size()) << c.fixture << "\n" << run.output;
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(0u, problems[i].find(c.problems[i])) << c.fixture << ": " << problems[i];
    }
}

TEST(SettingsChecker, NoUninstallEntryIsANoteNotAProblem) {
    TempFolder dir{"check"};
    CheckRun run = RunChecker(Fixture("no-uninstall-entry"), dir);
    EXPECT_NE(std::string::npos, run.output.find("Uninstall entry: none")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("note: UninstMessage is empty or missing")) << run.output;
}

// What an upgrade over an earlier install leaves to the record: the earlier record's files that
// this package drops and that are still there. The verdict does not change.
TEST(SettingsChecker, EarlierRecordInTheDefaultFolder) {
    TempFolder dir{"check"};
    std::string folder = SpecialFolder(CSIDL_PROGRAM_FILES) + "Check Tests\\CheckApp\\";
    CheckRun run = RunChecker(Fixture("no-uninstall-entry"), dir);
    EXPECT_NE(std::string::npos, run.output.find("Install record " + folder + "SETUP.REC")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("no earlier record there")) << run.output;

    WriteFileBytes(folder + "SETUP.REC", "[Files]\nFile0=App.exe\nFile1=Old.dll\nFile2=Gone.dll\nFile3=..\\Up.dll\n");
    for (const char* name : {"App.exe", "Old.dll", "..\\Up.dll"})
        WriteFileBytes(folder + name, "x");
    run = RunChecker(Fixture("no-uninstall-entry"), dir);
    RemoveTree(SpecialFolder(CSIDL_PROGRAM_FILES) + "Check Tests");
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("keep  Old.dll  (an earlier install placed it")) << run.output;
    for (const char* name : {"keep  App.exe", "Gone.dll", "Up.dll"})
        EXPECT_EQ(std::string::npos, run.output.find(name)) << name << "\n" << run.output;
}

// A settings file saved as UTF-8: the report (a file here, so UTF-8 with a mark) names the
// encoding and the code page, the letters another code page cannot spell, and a gap before a
// hundred keys as one problem.
TEST(SettingsChecker, EncodingCodePageAndOneGap) {
    TempFolder dir{"check"};
    std::string settings = "[Settings]\nAppTitle=CheckApp\nVender=Check Tests\nProduct=Caf\xC3\xA9 M\xC3\xBCller\n"
                           "UninstMessage=Bye\n[Files]\nFile0=App.exe\n";
    for (int i = 2; i <= 106; ++i)
        settings += "File" + std::to_string(i) + "=App.exe\n";
    FixtureApp app = MakeFixtureApp(dir / "Package", settings, {{"App.exe", "app"}});
    const std::string gap = "[Files] File1 is missing: File2\xE2\x80\x93" "File106 are never read";
    const std::string refused =
        "Product holds letters that code page 932 cannot spell: \xC3\xA9\xC3\xBC; the setup program refuses";
    struct Case { const char* option; std::vector<std::string> problems; } cases[] = {
        // The running code page: 1252 spells both letters, 932 (the Japanese pass) neither.
        {"", IsJapaneseCodePage() ? std::vector<std::string>{refused, gap} : std::vector<std::string>{gap}},
        {"/cp:932", {refused, gap}},
    };
    for (const Case& c : cases) {
        CheckRun run = RunChecker(app.settings, dir, c.option);
        EXPECT_EQ(0u, run.output.find("\xEF\xBB\xBFSettings file ")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("Encoding: UTF-8\n")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find(c.option[0] ? "Code page: 932" : "Code page: ")) << run.output;
        std::vector<std::string> problems = run.Problems();
        ASSERT_EQ(c.problems.size(), problems.size()) << run.output;
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(0u, problems[i].find(c.problems[i])) << problems[i];
    }
}

TEST(SettingsChecker, NoSettingsFileIsAnError) {
    TempFolder dir{"check"};
    CheckRun run = RunChecker(Fixture("no-settings"), dir);
    EXPECT_EQ(2u, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("no settings file")) << run.output;
}

// The bundled sample passes clean, named by its folder, its settings file or its program,
// and the check changes nothing in the registry or on drive C:.
TEST(SettingsChecker, BundledSamplePassesCleanAndTouchesNothing) {
    TempFolder dir{"check"};
    std::string sample = DosPath(Env("TEST_SOURCE_DIR") + "/../examples/sample-mail");
    snapshot::Entries before = snapshot::Take(dir.Path());
    for (const std::string& argument : {sample, sample + "\\SETUP.INF", sample + "\\SETUP.EXE"}) {
        CheckRun run = RunChecker(argument, dir);
        EXPECT_EQ(0u, run.exitCode) << argument << "\n" << run.output;
        EXPECT_NE(std::string::npos, run.output.find("Verdict: no problems found.")) << run.output;
        EXPECT_NE(std::string::npos,
                  run.output.find("copy  Help\\Guide.txt -> " + SpecialFolder(CSIDL_PROGRAM_FILES) +
                                  "Example Software\\SampleMail\\Docs\\Guide.txt"))
            << run.output;
        EXPECT_NE(std::string::npos, run.output.find("HKEY_CLASSES_ROOT\\SampleMail.Url.news")) << run.output;
    }
    snapshot::Difference difference = snapshot::Compare(before, snapshot::Take(dir.Path()));
    EXPECT_TRUE(difference.Empty()) << snapshot::Describe(difference);
}

}  // namespace
