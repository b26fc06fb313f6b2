// One package saved as a publisher's editor saves it: UTF-8 (Notepad's default), UTF-8 with a
// mark, UTF-16 with a mark, and ANSI of the running code page. Installed silently and
// uninstalled, what the list of programs, the Start menu and the desktop show is the text
// typed, or the run is refused before anything changes, naming the key the code page cannot
// spell. The checker reads each file the same way.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"
#include "support/WidePaths.h"

using namespace e2e_runs;

namespace {

// Saves one package in four encodings and checks that each run either installs the names as typed
// or refuses them. A value picks the bytes in Encoded, which MakePackage writes as the settings
// file, and the name in kEncodingNames that the checker's report must show. The test then runs the
// setup on that folder and compares registry, shortcuts and files as UTF-16.
enum Encoding { kUtf8, kUtf8Mark, kUtf16Mark, kAnsi };
// Indexed by Encoding, so the order must follow the enum. The strings are also searched for in the
// checker's report, so their wording has to match what it prints.
const char* const kEncodingNames[] = {"UTF-8", "UTF-8 with a mark", "UTF-16 LE with a mark", "ANSI"};

// The first call only measures, the second fills a string of exactly that size. The length is
// passed explicitly, so no terminating zero is counted or written.
std::string Utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), NULL, 0, NULL, NULL);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, NULL, NULL);
    return bytes;
}

// The text as the running code page spells it exactly; false when a letter has no spelling.
bool ExactAnsi(const std::wstring& text, std::string& bytes) {
    BOOL lossy = FALSE;
    // Without WC_NO_BEST_FIT_CHARS Windows may put a similar letter in place of a missing one,
    // such as e for é, and leave lossy unset; the text would then count as spelled although it had
    // changed.
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), NULL,
                                   0, NULL, &lossy);
    bytes.assign(size, '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), &bytes[0], size,
                        NULL, &lossy);
    return !lossy;
}

std::string Encoded(const std::wstring& text, Encoding encoding) {
    switch (encoding) {
    case kUtf8:
        return Utf8(text);
    case kUtf8Mark:
        return "\xEF\xBB\xBF" + Utf8(text);
    case kUtf16Mark: {
        // The mark is FF FE, low byte first, and wchar_t on Windows is two bytes in that same
        // order, so the text's memory can be appended as it stands: é (U+00E9) becomes E9 00.
        std::string bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        return bytes;
    }
    case kAnsi:
        break;
    }
    std::string bytes;
    // The result is ignored here, so a letter without a spelling would go into the file replaced.
    // Callers ask ExactAnsi first and leave such a text out.
    ExactAnsi(text, bytes);
    return bytes;
}

// Ends in a backslash, so callers append a name directly; empty when the shell cannot give the
// folder.
std::wstring SpecialFolderWide(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(NULL, csidl, NULL, SHGFP_TYPE_CURRENT, path)))
        return L"";
    return std::wstring(path) + L"\\";
}

// Reads through the wide call, so the value arrives without passing through the code page. A
// missing key gives "(no entry)" and an unreadable value an empty string, which tells the two
// apart in a failed comparison.
std::wstring RegStringWide(const std::string& key, const wchar_t* name) {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, KEY_READ | ProgramUnderTestView(), &handle) !=
        ERROR_SUCCESS)
        return L"(no entry)";
    wchar_t value[1024] = L"";
    // One character of the zeroed buffer is held back, because a registry string may be stored
    // without its terminator; the last zero then still ends the text.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegQueryValueExW(handle, name, NULL, NULL, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
        value[0] = L'\0';
    RegCloseKey(handle);
    return value;
}

class SettingsEncodingTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so it clears all three products whichever of them the test
    // had reached.
    void TearDown() override {
        CleanUp(kApp);
        for (const std::wstring& product : {std::wstring(kGerman), std::wstring(kJapanese), std::wstring(kMixed)})
            RemoveShortcuts(product);
    }
    // Looks in the user's folders and the common ones, since shortcuts in either place count for
    // the checks below. The Start menu holds a folder per product, the desktop a single link.
    void RemoveShortcuts(const std::wstring& product) {
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS})
            RemoveTreeWide(SpecialFolderWide(csidl) + product);
        for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY})
            DeleteFileW((SpecialFolderWide(csidl) + product + L".lnk").c_str());
    }
    // The package in its own folder: the settings file saved in encoding, and the files.
    std::string MakePackage(int index, const std::wstring& product, const std::wstring& file, Encoding encoding) {
        // Only Product, File1 and the group item vary. AppTitle stays plain ASCII, so the
        // uninstall entry and the target folder have the same name in every case and can be
        // spelled in any code page.
        std::wstring settings = L"[Settings]\r\nAppTitle=" + Wide(kApp) + L"\r\nVender=Install Tests\r\nProduct=" +
                                product + L"\r\nUninstMessage=Bye\r\n[Files]\r\nFile0=Mail.exe\r\nFile1=" + file +
                                L"\r\n[Group]\r\nItem0=Mail.exe>" + product + L"\r\n";
        std::wstring folder = Wide(dir.Path()) + std::to_wstring(index) + L"\\";
        MakeDirsWide(folder);
        std::string spelled = ShortForm(folder);
        if (!spelled.empty() && spelled.back() != '\\')
            spelled += '\\';
        MakeFixtureApp(spelled, Encoded(settings, encoding), {{"Mail.exe", "mail program"}});
        // Created through the wide call because the name may have no spelling in the code page, as
        // with Müller.txt under 932.
        HANDLE data = CreateFileW((folder + file).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written = 0;
        WriteFile(data, "data", 4, &written, NULL);
        CloseHandle(data);
        return spelled;
    }
    // The group link and the desktop link must both exist, each in either the user's or the common
    // folder.
    bool ShortcutsThere(const std::wstring& product) {
        bool group = ExistsWide(SpecialFolderWide(CSIDL_PROGRAMS) + product + L"\\" + product + L".lnk") ||
                     ExistsWide(SpecialFolderWide(CSIDL_COMMON_PROGRAMS) + product + L"\\" + product + L".lnk");
        bool desktop = ExistsWide(SpecialFolderWide(CSIDL_DESKTOPDIRECTORY) + product + L".lnk") ||
                       ExistsWide(SpecialFolderWide(CSIDL_COMMON_DESKTOPDIRECTORY) + product + L".lnk");
        return group && desktop;
    }
    // Stricter than the opposite of ShortcutsThere: one leftover link is enough, and so is an
    // empty group folder.
    bool AnyShortcutThere(const std::wstring& product) {
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS})
            if (ExistsWide(SpecialFolderWide(csidl) + product))
                return true;
        for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY})
            if (ExistsWide(SpecialFolderWide(csidl) + product + L".lnk"))
                return true;
        return false;
    }
    // Runs the checker with its output sent to a file and returns that text. The argument is only
    // quoted into the command line; the test passes the path of SETUP.INF.
    std::string Check(const std::string& folder) {
        std::string outputPath = dir / "check.txt";
        // The handle must be marked inheritable here and inheritance switched on in
        // CreateProcessA; with one of them missing the checker could not write to the file.
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
        HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, NULL);
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = output;
        PROCESS_INFORMATION process = {};
        std::string commandLine = "\"" + SetupCheckExe() + "\" \"" + folder + "\"";
        if (CreateProcessA(NULL, &commandLine[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
            WaitForSingleObject(process.hProcess, 60000);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        // Closed before the file is read, as a reader that does not share writing would be refused
        // while this handle is open.
        CloseHandle(output);
        return ReadFileBytes(outputPath);
    }

    // The letters are written as escapes, so the names do not depend on how this source file is
    // saved. Code page 1252 has no katakana and 932 has no é or ü, so kMixed fits neither.
    static constexpr const wchar_t* kGerman = L"Caf\u00E9 M\u00FCller";
    static constexpr const wchar_t* kJapanese = L"\u30E1\u30FC\u30EB";                    // メール
    static constexpr const wchar_t* kMixed = L"Caf\u00E9 M\u00FCller \u30E1\u30FC\u30EB";  // both scripts
    const std::string kApp = "EncodingApp";
    TempFolder dir{"encoding"};
};

TEST_F(SettingsEncodingTest, NamesAsTypedOrRefusedNamingTheKey) {
    const bool japanese = IsJapaneseCodePage();
    struct Case { const wchar_t* product; const wchar_t* file; const char* refusedKey; };
    // What the code page spells installs; a name it cannot spell is refused, naming its key.
    std::vector<Case> cases;
    if (japanese) {
        cases = {{kJapanese, L"\u30E1\u30FC\u30EB.txt", nullptr},
                 {kMixed, L"Readme.txt", "Product"},
                 {kJapanese, L"M\u00FCller.txt", "File1"}};
    } else {
        cases = {{kGerman, L"M\u00FCller.txt", nullptr}, {kMixed, L"Readme.txt", "Product"}};
    }
    // Gives each package its own folder. Outside Japanese the first case runs in four encodings
    // and the second in three, its ANSI file being skipped: folders 0 to 6.
    int index = 0;
    for (const Case& c : cases) {
        for (Encoding encoding : {kUtf8, kUtf8Mark, kUtf16Mark, kAnsi}) {
            std::string spelledProduct, spelledFile;
            bool ansiSpells = ExactAnsi(c.product, spelledProduct) && ExactAnsi(c.file, spelledFile);
            if (encoding == kAnsi && !ansiSpells)
                continue;  // an ANSI file cannot hold the text
            SCOPED_TRACE(std::string(kEncodingNames[encoding]) + ", Product " + Utf8(c.product) + ", File1 " +
                         Utf8(c.file));
            std::string folder = MakePackage(index++, c.product, c.file, encoding);
            robot::Process process;
            ASSERT_TRUE(process.Start(folder + "SETUP.EXE", "s", folder));
            DWORD code = FinishRun(process, true);
            const std::string target = ProposedFolder(kApp);
            std::string report = Check(folder + "SETUP.INF");
            // The line break belongs to the match: without it "UTF-8" would also be found in
            // "UTF-8 with a mark".
            EXPECT_NE(std::string::npos, report.find(std::string("Encoding: ") + kEncodingNames[encoding] + "\n")) << report;
            if (c.refusedKey) {
                // 4 is the code for a broken package; the checks after it show that the refusal
                // came before any folder, entry or shortcut was made.
                EXPECT_EQ(4u, code);
                EXPECT_FALSE(PathExists(target));
                EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
                EXPECT_FALSE(AnyShortcutThere(c.product));
                EXPECT_NE(std::string::npos, report.find(std::string(c.refusedKey) + " holds")) << report;
                continue;
            }
            EXPECT_EQ(0u, code);
            EXPECT_EQ(std::wstring(c.product), RegStringWide(UninstallEntry(kApp), L"DisplayName"));
            EXPECT_TRUE(ShortcutsThere(c.product));
            EXPECT_TRUE(ExistsWide(Wide(target) + c.file));
            EXPECT_EQ(std::string::npos, report.find("PROBLEM")) << report;
            // An ASSERT that fails in there leaves only the helper, so the checks below still run.
            RunStoredUninstall(kApp);
            EXPECT_EQ((std::vector<std::string>{MovedAsideProgram(target)}), ListFolder(target));
            EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
            EXPECT_FALSE(AnyShortcutThere(c.product));
            // Every case installs to the same target and entry, so leftovers here would spoil the
            // next one's checks.
            CleanUp(kApp);
        }
    }
}

// Started with its dialog, a package whose Product the code page cannot spell says so in a box
// that names the key and the letters, and changes nothing.
TEST_F(SettingsEncodingTest, RefusalBoxNamesKeyAndLetters) {
    // kMixed lacks a spelling in 1252 and in 932 alike, and UTF-8 lets the file itself hold it.
    std::string folder = MakePackage(0, kMixed, L"Readme.txt", kUtf8);
    robot::Process process;
    ASSERT_TRUE(process.Start(folder + "SETUP.EXE", "", folder));
    HWND box = process.WaitForMessageBox(60000);
    ASSERT_NE(nullptr, box);
    // Read as UTF-16, since the letter looked for is one the code page cannot spell.
    std::wstring text = robot::WindowTextWide(GetDlgItem(box, 0xFFFF));
    EXPECT_NE(std::wstring::npos, text.find(L"Product")) << Utf8(text);
    const wchar_t* missing = IsJapaneseCodePage() ? L"\u00E9" : L"\u30E1";
    EXPECT_NE(std::wstring::npos, text.find(missing)) << Utf8(text);
    robot::Press(box, IDOK);
    // Preset to a value other than 4, so a run whose end was not seen cannot pass as a refusal.
    DWORD code = 99;
    EXPECT_TRUE(robot::RunToEnd(process, &code));
    EXPECT_EQ(4u, code);
    EXPECT_FALSE(PathExists(ProposedFolder(kApp)));
}

}  // namespace
