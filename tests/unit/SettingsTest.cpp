#include <gtest/gtest.h>
#include <string>
#include <wchar.h>
#include <vector>
#include "util/text/ProfileSection.h"
#include "app/Settings.h"
#include "support/TestSupport.h"

using namespace testing_support;

TEST(SettingsFilePath, LastDotOfTheWholePath) {
    struct Case { const char* exePath; const char* expected; } cases[] = {
        {"D:\\disk1\\SETUP.EXE", "D:\\disk1\\SETUP.INF"},
        {"C:\\tmp\\setup.new.exe", "C:\\tmp\\setup.new.INF"},
        {"C:\\my.dir\\setup", "C:\\my.INF"},
        {"C:\\nodots\\setup", "INF"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, SettingsFilePath(c.exePath)) << c.exePath;
}

static std::vector<std::string> Entries(const CList<CString>& list) {
    std::vector<std::string> entries;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        entries.push_back(static_cast<const char*>(list.GetNext(pos)));
    return entries;
}

// The encodings a settings file may be saved in. Each case below is read from each of them: an
// ASCII text saved as UTF-8 without a mark is ANSI by its bytes, so that form carries a comment
// with a letter outside ASCII.
enum SavedAs { kSavedAnsi, kSavedUtf8, kSavedUtf8Mark, kSavedUtf16Mark };

static std::string Utf8Of(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), NULL, 0, NULL, NULL);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, NULL, NULL);
    return bytes;
}

// text (ASCII, or wide when given) as a file saved that way.
static std::string SavedText(const std::wstring& text, SavedAs savedAs) {
    switch (savedAs) {
    case kSavedUtf8:
        return Utf8Of(L"; Unicode: \u00E9\u30E1\n" + text);
    case kSavedUtf8Mark:
        return "\xEF\xBB\xBF" + Utf8Of(text);
    case kSavedUtf16Mark:
        return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    case kSavedAnsi:
        break;
    }
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), NULL, 0, NULL, NULL);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, NULL, NULL);
    return bytes;
}

static std::wstring WideOf(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

static const char* SavedAsName(SavedAs savedAs) {
    const char* names[] = {"Ansi", "Utf8", "Utf8Mark", "Utf16Mark"};
    return names[savedAs];
}

class LoadSettingsTest : public ::testing::TestWithParam<SavedAs> {
protected:
    // Loads settingsText, saved as the case says, as the settings file of <dir>\SETUP.EXE.
    void Load(const std::string& settingsText) {
        Save(settingsText);
        context.ExePath = (dir / "SETUP.EXE").c_str();
        LoadSettings(app, context);
    }
    void Save(const std::string& settingsText) { WriteFileBytes(dir / "SETUP.INF", SavedText(WideOf(settingsText), GetParam())); }
    TempFolder dir;
    CWinApp app;
    SetupContext context;
};

TEST_P(LoadSettingsTest, ReadsEveryKey) {
    Load("[Settings]\nAppTitle=App\nVender=Pub\nProduct=Mail Client\nSendTo=1\nClient=Mail\nMAPI=mapi.dll\n"
         "UninstMessage=Bye\n"
         "[Capabilities]\nDescription=Desc\nFileAssociations=.eml\nUrlAssociations=mailto,news\nProgId=MyMail\n"
         "[Files]\nFile0=Mail.exe\nFile1=a.exe>bin\\b.exe\n[Group]\nItem0=Mail.exe>Mail Client\nItem1=Readme.txt\n");
    EXPECT_STREQ((dir / "SETUP.INF").c_str(), app.m_pszProfileName);
    EXPECT_STREQ("App", context.AppTitle);
    EXPECT_STREQ("Pub", context.Vender);
    EXPECT_STREQ("Mail Client", context.Product);
    EXPECT_STREQ("1", context.SendTo);
    EXPECT_STREQ("Mail", context.Client);
    EXPECT_STREQ("mapi.dll", context.MAPI);
    EXPECT_STREQ("Desc", context.Description);
    EXPECT_STREQ(".eml", context.FileAssociations);
    EXPECT_STREQ("mailto,news", context.UrlAssociations);
    EXPECT_STREQ("MyMail", context.ProgId);
    EXPECT_EQ((std::vector<std::string>{"Mail.exe", "a.exe>bin\\b.exe"}), Entries(context.FileList));
    EXPECT_EQ(2, context.FileCount);
    EXPECT_EQ((std::vector<std::string>{"Mail.exe>Mail Client", "Readme.txt"}), Entries(context.GroupList));
}

TEST_P(LoadSettingsTest, ProgIdDefaultsToAppTitle) {
    Load("[Settings]\nAppTitle=App\n[Capabilities]\nDescription=D\n");
    EXPECT_STREQ("App", context.ProgId);
}

TEST_P(LoadSettingsTest, EmptyAppTitleReadsNothingElse) {
    Load("[Settings]\nVender=Pub\nProduct=P\n[Capabilities]\nProgId=X\nUrlAssociations=mailto\n"
         "[Files]\nFile0=a.exe\n[Group]\nItem0=a.exe\n");
    EXPECT_STREQ("", context.AppTitle);
    EXPECT_STREQ("Pub", context.Vender);
    EXPECT_STREQ("", context.ProgId);
    EXPECT_STREQ("", context.UrlAssociations);
    EXPECT_TRUE(context.FileList.IsEmpty());
    EXPECT_EQ(0, context.FileCount);
    EXPECT_TRUE(context.GroupList.IsEmpty());
}

TEST_P(LoadSettingsTest, ListsStopAtTheFirstGap) {
    struct Case { const char* files; std::vector<std::string> expected; } cases[] = {
        {"File0=a\nFile2=c\n", {"a"}},
        {"File1=b\n", {}},
        {"File0=a\nFile1=\nFile2=c\n", {"a"}},
        {"File0=a\nFile1=b\nFile2=c\nFile3=d\nFile4=e\nFile5=f\nFile6=g\nFile7=h\nFile8=i\nFile9=j\nFile10=k\n",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
        {"File00=a\n", {}},
    };
    for (const auto& c : cases) {
        SetupContext fresh;
        fresh.ExePath = (dir / "SETUP.EXE").c_str();
        Save(std::string("[Settings]\nAppTitle=App\n[Files]\n") + c.files);
        LoadSettings(app, fresh);
        EXPECT_EQ(c.expected, Entries(fresh.FileList)) << c.files;
        EXPECT_EQ(static_cast<int>(c.expected.size()), fresh.FileCount) << c.files;
    }
}

// Lists far longer than the first read's buffer, and sections after them, come whole: the
// files of 20,000 entries that large applications ship, with and without more text around.
TEST(ListKey, WordThenIndex) {
    struct Case { const char* word; int index; const char* key; } cases[] = {
        {"File", 0, "File0"},
        {"Item", 3, "Item3"},
        {"File", 19999, "File19999"},
        {"File", 2147483647, "File2147483647"},
        {"AVeryLongWordOfMoreThanTwenty", 7, "AVeryLongWordOfMoreT7"},  // the word is cut to 20
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.key, ListKey(c.word, c.index)) << c.key;
        char key[kListKeySize];
        FormatListKey(key, c.word, c.index);
        EXPECT_STREQ(c.key, key) << c.key;
    }
}

TEST_P(LoadSettingsTest, LongListsComeWhole) {
    struct Case { int count; const char* before; const char* after; } cases[] = {
        {3000, "", ""},
        {20000, "", "[Group]\nItem0=Readme.txt\n"},
        {20000, "; a comment\n[Other]\nKey=value\n", "[Group]\nItem0=Readme.txt\n"},
    };
    for (const auto& c : cases) {
        std::string text = std::string("[Settings]\nAppTitle=App\n") + c.before + "[Files]\n";
        std::vector<std::string> expected;
        for (int i = 0; i < c.count; ++i) {
            expected.push_back("sub" + std::to_string(i % 200) + "\\file" + std::to_string(i) + ".dat");
            text += "File" + std::to_string(i) + "=" + expected.back() + "\n";
        }
        text += c.after;
        SetupContext fresh;
        fresh.ExePath = (dir / "SETUP.EXE").c_str();
        Save(text);
        LoadSettings(app, fresh);
        EXPECT_EQ(c.count, fresh.FileCount) << c.count;
        EXPECT_TRUE(expected == Entries(fresh.FileList)) << c.count;
        EXPECT_EQ(c.after[0] ? 1 : 0, fresh.GroupList.GetCount()) << c.count;
    }
}

TEST_P(LoadSettingsTest, LongValueIsCutTo4095Characters) {
    Load("[Settings]\nAppTitle=App\nProduct=" + std::string(5000, 'p') + "\n");
    EXPECT_EQ(4095, context.Product.GetLength());
}

TEST_P(LoadSettingsTest, MissingFileGivesEmptyValues) {
    context.ExePath = (dir / "NONE.EXE").c_str();
    LoadSettings(app, context);
    EXPECT_STREQ("", context.AppTitle);
    EXPECT_STREQ((dir / "NONE.INF").c_str(), app.m_pszProfileName);
    // Empty by the length the reader returns, whatever the buffers held before.
    EXPECT_STREQ("", app.GetProfileString("Settings", "Product", ""));
    CList<CString> files;
    EXPECT_EQ(0, ReadProfileList(app.m_pszProfileName, kFilesSection, kFilesKeyWord, files));
    EXPECT_STREQ("", ProfileSection((dir / "NONE.REC").c_str(), kFilesSection).Get("File0"));
}

TEST_P(LoadSettingsTest, EmptyValueReadsEmptyWhateverTheDefault) {
    Load("[Settings]\nAppTitle=App\nUninstMessage=\n");
    EXPECT_STREQ("", app.GetProfileString("Settings", "UninstMessage", "default"));
    EXPECT_STREQ("default", app.GetProfileString("Settings", "Missing", "default"));
}

TEST_P(LoadSettingsTest, SectionReaderGivesWhatTheProfileReaderGives) {
    const char* lines[] = {
        "File0=plain", "file1 = spaced ", "FILE2=\"quoted\"", "File3='single'", "File4=\"open", "File5=\"\"",
        "File6=a=b", "File7=", "File8", "File9=first", "File9=second", "  File10=indented", "File11=tab\there",
        "File12=x\"", "File13=\"mixed'", "File14=\"", "File15= \" spaced quotes \" ",
    };
    std::string text = "[Settings]\nAppTitle=App\n[Files]\n";
    for (const char* line : lines)
        text += std::string(line) + "\n";
    text += "File16=" + std::string(5000, 'v') + "\n";
    Load(text);
    // The system's profile reader on the same text saved as ANSI is the measure.
    std::string plain = dir / "PLAIN.INF";
    WriteFileBytes(plain, text);
    ProfileSection section(plain.c_str(), "Files");
    SettingsFile file(app.m_pszProfileName);
    for (int i = 0; i <= 18; ++i) {
        std::string key = "File" + std::to_string(i);
        char expected[4096] = "";
        GetPrivateProfileStringA("Files", key.c_str(), "missing", expected, sizeof(expected), plain.c_str());
        EXPECT_EQ(std::string(expected), std::string(app.GetProfileString("Files", key.c_str(), "missing"))) << key;
        EXPECT_EQ(std::string(section.Get(key.c_str())), std::string(file.GetString("Files", key.c_str(), ""))) << key;
    }
    EXPECT_STREQ("", ProfileSection(app.m_pszProfileName, "NoSuchSection").Get("File0"));
    EXPECT_STREQ("none", file.GetString("NoSuchSection", "File0", "none"));
}

TEST_P(LoadSettingsTest, EncodingIsKnownByTheBytes) {
    Load("[Settings]\nAppTitle=App\n");
    TextEncoding expected[] = {kTextAnsi, kTextUtf8, kTextUtf8Marked, kTextUtf16Marked};
    EXPECT_EQ(expected[GetParam()], SettingsFile(app.m_pszProfileName).Encoding());
}

// Sections and keys as the profile reader takes them: letter case aside, the first of a repeated
// section or key, blanks around a section's lines, a section header without its ']'.
TEST_P(LoadSettingsTest, SectionsAsTheProfileReaderTakesThem) {
    const std::string text = "Product=before any section\n[settings]\nappTITLE=App\nProduct=first\n"
                             "Product=second\n[Other]\nVender=other\n[Settings]\nVender=repeated section\n"
                             "\t [Files] \t\nFile0=a\n[Group\nItem0=not a section\n;File1=comment\nFile1=b\n";
    Load(text);
    std::string plain = dir / "PLAIN.INF";
    WriteFileBytes(plain, text);
    const char* keys[][2] = {{"Settings", "AppTitle"}, {"Settings", "Product"}, {"Settings", "Vender"},
                             {"Other", "Vender"},      {"Files", "File1"},      {"Files", "[Group"},
                             {"Files", ";File1"},      {"Group", "Item0"},      {"", "Product"}};
    for (const auto& key : keys) {
        char expected[256] = "";
        GetPrivateProfileStringA(key[0], key[1], "missing", expected, sizeof(expected), plain.c_str());
        EXPECT_EQ(std::string(expected), std::string(app.GetProfileString(key[0], key[1], "missing")))
            << key[0] << " " << key[1];
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Entries(context.FileList));
}

INSTANTIATE_TEST_SUITE_P(SavedAs, LoadSettingsTest,
                         ::testing::Values(kSavedAnsi, kSavedUtf8, kSavedUtf8Mark, kSavedUtf16Mark),
                         [](const ::testing::TestParamInfo<SavedAs>& info) { return SavedAsName(info.param); });

// Letters outside ASCII: what the code page spells reaches the context as its bytes; what it
// cannot spell is named by key and letters, never bent into a look-alike or '?'.
TEST(UnicodeSettings, NamesTheCodePageSpellsOrTheLettersItCannot) {
    struct Case { const wchar_t* product; const wchar_t* file; const wchar_t* unspelled; const char* key; };
    const bool japanese = IsJapaneseCodePage();
    std::vector<Case> cases = {
        {L"Caf\u00E9 M\u00FCller", L"Gr\u00FC\u00DFe.txt", japanese ? L"\u00E9\u00FC" : L"", "Product"},
        {L"\u30E1\u30FC\u30EB", L"\u30E1\u30FC\u30EB.txt", japanese ? L"" : L"\u30E1\u30FC\u30EB", "Product"},
        {L"Plain", L"\u00DCn\u00EFc\u00F6d\u00E9.txt", japanese ? L"\u00DC\u00EF\u00F6\u00E9" : L"", "File1"},
        {L"Emoji \U0001F600", L"a.txt", L"\U0001F600", "Product"},
    };
    for (const Case& c : cases) {
        for (SavedAs savedAs : {kSavedUtf8, kSavedUtf8Mark, kSavedUtf16Mark}) {
            SCOPED_TRACE(std::string(SavedAsName(savedAs)) + " " + Utf8Of(c.product) + " " + Utf8Of(c.file));
            TempFolder dir;
            std::wstring text = std::wstring(L"[Settings]\nAppTitle=App\nProduct=") + c.product +
                                L"\n[Files]\nFile0=Mail.exe\nFile1=" + c.file + L"\n";
            WriteFileBytes(dir / "SETUP.INF", SavedText(text, savedAs));
            CWinApp app;
            SetupContext context;
            context.ExePath = (dir / "SETUP.EXE").c_str();
            LoadSettings(app, context);
            UnspelledSetting found;
            bool refused = FindUnspelledSetting(context, found);
            EXPECT_EQ(c.unspelled[0] != L'\0', refused);
            if (refused) {
                EXPECT_STREQ(c.key, found.key);
                EXPECT_EQ(std::wstring(c.unspelled), std::wstring(found.letters));
                continue;
            }
            EXPECT_EQ(SavedText(c.product, kSavedAnsi), std::string(context.Product));
            EXPECT_EQ((std::vector<std::string>{"Mail.exe", SavedText(c.file, kSavedAnsi)}), Entries(context.FileList));
        }
    }
}

// Another code page than the running one, as the checker asks for the machines a package is for.
TEST(UnicodeSettings, LettersAnotherCodePageCannotSpell) {
    struct Case { UINT codePage; const wchar_t* text; const wchar_t* unspelled; } cases[] = {
        {1252, L"Caf\u00E9 \u00DF", L""},
        {1252, L"Gr\u00FC\u00DFe \u30E1\u30FC\u30EB\u30E1", L"\u30E1\u30FC\u30EB"},
        {932, L"Caf\u00E9 M\u00FCller", L"\u00E9\u00FC"},
        {932, L"\u30E1\u30FC\u30EB \u8868", L""},
        {1251, L"\u041F\u0440\u0438\u0432\u0435\u0442 \u00E9", L"\u00E9"},
        {65001, L"\u00E9\u30E1\U0001F600", L""},
    };
    for (const Case& c : cases) {
        wchar_t letters[64];
        int count = UnspelledLetters(c.codePage, c.text, static_cast<int>(wcslen(c.text)), letters, 64);
        EXPECT_EQ(std::wstring(c.unspelled), std::wstring(letters, count)) << c.codePage << " " << Utf8Of(c.text);
        CString spelled;
        EXPECT_EQ(count == 0, SpellInCodePage(c.codePage, c.text, static_cast<int>(wcslen(c.text)), spelled))
            << c.codePage << " " << Utf8Of(c.text);
    }
}

// The mark decides; without one, only valid UTF-8 with a byte outside ASCII is UTF-8.
TEST(UnicodeSettings, EncodingFromTheBytes) {
    struct Case { std::string bytes; TextEncoding expected; } cases[] = {
        {"", kTextAnsi},
        {"[Settings]\nAppTitle=App\n", kTextAnsi},
        {"Product=Caf\xC3\xA9", kTextUtf8},
        {"Product=Caf\xE9", kTextAnsi},                       // 1252's é
        {"Product=\x83\x81\x81\x5B\x83\x8B", kTextAnsi},    // 932's メール
        {"Product=\xC0\xAF", kTextAnsi},                      // an overlong '/'
        {"Product=\xED\xA0\x80", kTextAnsi},                  // a lone surrogate
        {"Product=\xF0\x9F\x98\x80", kTextUtf8},              // beyond the basic plane
        {"\xEF\xBB\xBFProduct=Caf\xE9", kTextUtf8Marked},      // the mark decides, broken bytes or not
        {"\xFF\xFEP\0", kTextUtf16Marked},
        {"\xFE\xFF\0P", kTextAnsi},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DetectTextEncoding(reinterpret_cast<const BYTE*>(c.bytes.data()),
                                                 static_cast<DWORD>(c.bytes.size())))
            << c.bytes;
}
