// The uninstall steps in-process, against the real registry, files and shell folders.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"
#include "uninstall/Uninstall.h"
#include "util/folder/PendingReplacement.h"

using namespace testing_support;

namespace {


// Holds the part of the setup settings that the tests vary; Remove copies it into a SetupContext.
// The defaults describe one installed mail program, so a test changes just the fields it is about.
// From them come the names to be removed: SOFTWARE\UnTestPub\UnTestApp from vender and appTitle,
// Clients\Mail\UnTest Mail from product, and UnTestMail.Url.mailto from progId and the first
// scheme.
struct Settings {
    std::string appTitle = "UnTestApp";
    std::string vender = "UnTestPub";
    std::string product = "UnTest Mail";
    std::string sendTo = "1";
    std::string urlAssociations = "mailto,news";
    std::string progId = "UnTestMail";
    // An entry may have the form "source>target". The target is the installed file:
    // "tool.exe>bin\tool.exe" stands for bin\tool.exe in the program folder.
    std::vector<std::string> files = {"Main.exe"};
};

void Touch(const std::string& path) { WriteFileBytes(path, "x"); }

// Tests plant the application's traces next to similar ones of others, call Remove, and check that
// the first are gone and the second remain. Since they work on the machine's real registry and
// shell folders, Clean runs before each test as well as after it, which also clears what an
// interrupted run left. A test that plants a new name must add it to Clean or remove it itself.
class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be known before Clean, which puts it in front of the shortcut names;
        // with an empty folder those names would be relative to the current directory.
        sendTo = SendToFolder();
        ASSERT_FALSE(sendTo.empty());
        Clean();
    }
    void TearDown() override { Clean(); }

    static std::string SendToFolder() {
        RegValue value = ReadRegValue(HKEY_CURRENT_USER, kShellFoldersKey, "SendTo");
        // Going through c_str() cuts the stored bytes at the first null, so a terminator kept in
        // them does not end up as the last character and hide a missing backslash from the test
        // below.
        std::string folder = value.exists ? std::string(value.bytes.c_str()) : "";
        // Callers append file names directly, so the result ends in a backslash unless it is
        // empty. An empty result means that the value is missing or blank.
        if (!folder.empty() && folder.back() != '\\')
            folder += '\\';
        return folder;
    }

    void Clean() {
        // SOFTWARE\X belongs to the test whose vender is "X\Y"; removing it takes the nested keys
        // along.
        for (const auto& hive : UserHives()) {
            DeleteRegTree(HKEY_USERS, hive + "\\SOFTWARE\\UnTestPub");
            DeleteRegTree(HKEY_USERS, hive + "\\SOFTWARE\\UnTestApp");
            DeleteRegTree(HKEY_USERS, hive + "\\SOFTWARE\\X");
        }
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\UnTestApp");
        for (const char* key : {"SOFTWARE\\Clients\\Mail\\UnTest Mail", "SOFTWARE\\Clients\\Mail\\UnTest Other",
                                "SOFTWARE\\Clients\\Mail\\Canary", "SOFTWARE\\Clients\\News\\UnTest Mail"})
            DeleteRegTree(HKEY_LOCAL_MACHINE, key);
        // The name with a space comes from splitting "mailto, news" without trimming. UnTestA is
        // the parent key that the ProgId "UnTestA\B" creates.
        for (const char* name : {"UnTestMail.Url.mailto", "UnTestMail.Url.news", "UnTestMail.Url. news",
                                 "UnTestMail.Url.other", "UnTestA"})
            DeleteRegTree(HKEY_CLASSES_ROOT, name);
        // Other programs keep their registrations in the same key, so single values are deleted.
        // The empty name is the key's default value, which one test plants.
        for (const char* name : {"UnTest Mail", "UnTest Other", ""})
            DeleteRegValue(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, name);
        // The whole tree goes, so tests need no cleanup of their own for the mail entries they
        // add.
        DeleteRegTree(HKEY_CURRENT_USER, kUnreadMailKey);
        for (const char* name : {"Main.lnk", "UnTest Mail.lnk", "Other.lnk", "lnk"})
            DeleteFileA((sendTo + name).c_str());
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY}) {
            std::string folder = SpecialFolder(csidl);
            // This list must not contain an empty name: the path would then be the shell folder
            // itself, and RemoveTree would be called on it.
            for (const char* name : {"UnTest Mail", "UnTest Other", "UnTest Mail.lnk", "UnTest Other.lnk", ".lnk",
                                     "UnTestCanary"})
                RemoveTree(folder + name);
        }
    }

    static void DeleteRegValue(HKEY root, const char* key, const char* name) {
        HKEY handle;
        // Opening does not create the key, and the result of the deletion is ignored, so a missing
        // key or value is simply passed over.
        if (RegOpenKeyExA(root, key, 0, KEY_ALL_ACCESS, &handle) == ERROR_SUCCESS) {
            RegDeleteValueA(handle, name);
            RegCloseKey(handle);
        }
    }

    // Runs the removal with a context filled from settings, the program in dir\App\, and the
    // install record's [Files] entries recorded.
    void Remove(const Settings& settings, const std::vector<std::string>& recorded = {}) {
        // The context is built anew for each call, so a second Remove in the same test carries
        // nothing over in memory and depends only on what the first left on disk and in the
        // registry.
        SetupContext context;
        context.AppTitle = settings.appTitle.c_str();
        context.Vender = settings.vender.c_str();
        context.Product = settings.product.c_str();
        context.SendTo = settings.sendTo.c_str();
        context.Client = "Mail";
        context.UrlAssociations = settings.urlAssociations.c_str();
        context.ProgId = settings.progId.c_str();
        for (const auto& file : settings.files)
            context.FileList.AddTail(CString(file.c_str()));
        // The count has to match the entries just added to FileList, so it is taken from the same
        // vector.
        context.FileCount = static_cast<int>(settings.files.size());
        context.ExeFolder = app.c_str();
        context.ExePath = (app + "SETUP.EXE").c_str();
        // The recorded entries travel in a list of their own rather than in FileList, so a test
        // can tell the two sources apart.
        CList<CString> recordedList;
        for (const auto& entry : recorded)
            recordedList.AddTail(CString(entry.c_str()));
        RemoveInstallation(context, (app + "SETUP.INF").c_str(), (app + "SETUP.REC").c_str(), recordedList);
    }

    TempFolder dir{"uninstall"};
    // Uses dir, so it must be declared after it. The trailing backslash lets file names be
    // appended directly.
    std::string app = dir / "App\\";
    std::string sendTo;
};

TEST_F(UninstallTest, RemovesEveryTraceOfTheApplication) {
    Settings settings;
    // One plain file, one installed under a subfolder, and two help files whose companions,
    // help.gid and Guide.chw, are planted below without being listed.
    settings.files = {"Main.exe", "tool.exe>bin\\tool.exe", "help.hlp", "Guide.CHM"};
    std::vector<std::string> hives;
    for (const auto& hive : UserHives()) {
        WriteRegString(HKEY_USERS, hive + "\\SOFTWARE\\UnTestPub\\UnTestApp\\Options", "Name", "x");
        WriteRegString(HKEY_USERS, hive + "\\SOFTWARE\\UnTestPub\\UnTestApp\\Options\\Deeper", "Name", "x");
        // Only hives in which the key was really created are checked later; otherwise a failed
        // write would pass for a successful removal.
        if (RegKeyExists(HKEY_USERS, hive + "\\SOFTWARE\\UnTestPub\\UnTestApp"))
            hives.push_back(hive);
    }
    ASSERT_GE(hives.size(), 2u);  // the default user's and the current user's
    WriteRegString(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\UnTestApp", "DisplayName", "UnTest Mail");
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\UnTest Mail\\Protocols\\mailto\\shell\\open\\command",
                   "", "x");
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\UnTest Mail\\Capabilities\\UrlAssociations", "mailto",
                   "UnTestMail.Url.mailto");
    // These two neighbours each share one half of the name: the same client type with another
    // product, and the same product under another client type. The context's Client is "Mail", so
    // both must stay.
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\UnTest Other", "", "x");
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\News\\UnTest Mail", "", "x");
    WriteRegString(HKEY_CLASSES_ROOT, "UnTestMail.Url.mailto\\shell\\open\\command", "", "x");
    WriteRegString(HKEY_CLASSES_ROOT, "UnTestMail.Url.news\\DefaultIcon", "", "x");
    // It shares the ProgId prefix, but "other" is not in UrlAssociations, so a removal by prefix
    // instead of by listed scheme would show up here.
    WriteRegString(HKEY_CLASSES_ROOT, "UnTestMail.Url.other", "", "x");
    WriteRegString(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "UnTest Mail", "x");
    WriteRegString(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "UnTest Other", "x");
    // SETUP.INF goes as the settings file, while SETUP.EXE and the unlisted user.dat must survive.
    for (const char* name : {"Main.exe", "bin\\tool.exe", "help.hlp", "help.gid", "Guide.CHM", "Guide.chw", "SETUP.EXE",
                             "SETUP.INF", "user.dat"})
        Touch(app + name);
    // Main.lnk follows from the first file, Main.exe, and UnTest Mail.lnk from the product;
    // Other.lnk belongs to neither.
    for (const char* name : {"Main.lnk", "UnTest Mail.lnk", "Other.lnk"})
        Touch(sendTo + name);
    std::string programs = SpecialFolder(CSIDL_PROGRAMS), commonPrograms = SpecialFolder(CSIDL_COMMON_PROGRAMS);
    std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY), commonDesktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    for (const auto& folder : {programs, commonPrograms, desktop, commonDesktop})
        ASSERT_FALSE(folder.empty());
    // In the Programs folders the product has a folder of its own that must go with its
    // subfolders, while on the desktops it has a single shortcut.
    for (const auto& folder : {programs, commonPrograms}) {
        Touch(folder + "UnTest Mail\\UnTest Mail.lnk");
        Touch(folder + "UnTest Mail\\Sub\\Readme.txt.lnk");
        Touch(folder + "UnTest Other\\UnTest Other.lnk");
    }
    for (const auto& folder : {desktop, commonDesktop}) {
        Touch(folder + "UnTest Mail.lnk");
        Touch(folder + "UnTest Other.lnk");
    }

    Remove(settings);

    for (const auto& hive : hives) {
        EXPECT_FALSE(RegKeyExists(HKEY_USERS, hive + "\\SOFTWARE\\UnTestPub\\UnTestApp")) << hive;
        // The vendor's key stays even if the application's key was the only thing in it.
        EXPECT_TRUE(RegKeyExists(HKEY_USERS, hive + "\\SOFTWARE\\UnTestPub")) << hive;
    }
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\UnTestApp"));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\UnTest Mail"));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\UnTest Other"));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\News\\UnTest Mail"));
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "UnTestMail.Url.mailto"));
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "UnTestMail.Url.news"));
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "UnTestMail.Url.other"));
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "UnTest Mail").exists);
    EXPECT_TRUE(ReadRegValue(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "UnTest Other").exists);
    // The names are expected in byte order, with capitals before small letters. The folder bin
    // remains although its only file was removed.
    EXPECT_EQ((std::vector<std::string>{"SETUP.EXE", "bin", "user.dat"}), ListFolder(app));
    EXPECT_TRUE(ListFolder(app + "bin").empty());
    EXPECT_FALSE(PathExists(sendTo + "Main.lnk"));
    EXPECT_FALSE(PathExists(sendTo + "UnTest Mail.lnk"));
    EXPECT_TRUE(PathExists(sendTo + "Other.lnk"));
    for (const auto& folder : {programs, commonPrograms}) {
        EXPECT_FALSE(PathExists(folder + "UnTest Mail")) << folder;
        EXPECT_TRUE(PathExists(folder + "UnTest Other\\UnTest Other.lnk")) << folder;
    }
    for (const auto& folder : {desktop, commonDesktop}) {
        EXPECT_FALSE(PathExists(folder + "UnTest Mail.lnk")) << folder;
        EXPECT_TRUE(PathExists(folder + "UnTest Other.lnk")) << folder;
    }

    // A second run finds nothing and changes nothing.
    Remove(settings);
    EXPECT_EQ((std::vector<std::string>{"SETUP.EXE", "bin", "user.dat"}), ListFolder(app));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\UnTest Other"));
}

// The same rules for the settings' entries and the install record's.
TEST_F(UninstallTest, InstalledFilesStayInsideTheProgramFolder) {
    std::string outside = dir / "outside.txt";
    // Cutting two characters drops the drive, so "C:\tests\a\" becomes "\tests\a\rooted.txt", a
    // path from the root of the current drive.
    std::string rooted = dir.Path().substr(2) + "rooted.txt";  // \tests\...\rooted.txt
    // The names in gone and kept are relative to dir, one level above the program folder, hence
    // their "App\" prefix. For "sub\..\..\outside.txt" the first ".." only undoes sub and the
    // second leaves App, so it points at dir\outside.txt. An extension counts in either letter
    // case, but "hlp" without a dot is a plain name and must not lead to ".gid".
    struct Case { std::string entry; std::vector<std::string> gone, kept; } cases[] = {
        {"app.exe>bin\\main.exe", {"App\\bin\\main.exe"}, {"App\\app.exe", "App\\bin\\"}},
        {"help.hlp", {"App\\help.hlp", "App\\help.gid"}, {}},
        {"Guide.CHM", {"App\\Guide.CHM", "App\\Guide.chw"}, {}},
        {"doc\\Manual.Hlp", {"App\\doc\\Manual.Hlp", "App\\doc\\Manual.gid"}, {"App\\doc\\Manual.chw"}},
        {"notes", {"App\\notes"}, {"App\\notes.gid"}},
        {"hlp", {"App\\hlp"}, {"App\\.gid"}},
        {"..\\outside.txt", {}, {"outside.txt"}},
        {"sub\\..\\..\\outside.txt", {}, {"outside.txt"}},
        {outside, {}, {"outside.txt"}},
        {rooted, {}, {"rooted.txt"}},
        {"\\\\?\\" + outside, {}, {"outside.txt"}},
        {"x>C:..\\outside.txt", {}, {"outside.txt"}},
    };
    // The first round passes the entries as settings files, the second as recorded ones. Clearing
    // the default Main.exe leaves the settings list empty in the second round, so the record alone
    // must bring about the removals.
    for (bool fromRecord : {false, true}) {
        Settings settings;
        settings.files.clear();
        std::vector<std::string> recorded;
        for (const auto& c : cases) {
            (fromRecord ? recorded : settings.files).push_back(c.entry);
            for (const auto& name : c.gone)
                Touch(dir / name);
            for (const auto& name : c.kept)
                if (name.back() != '\\')
                    Touch(dir / name);
        }
        Remove(settings, recorded);
        for (const auto& c : cases) {
            for (const auto& name : c.gone)
                EXPECT_FALSE(PathExists(dir / name)) << fromRecord << " " << c.entry << ": " << name;
            for (const auto& name : c.kept)
                EXPECT_TRUE(PathExists(dir / name)) << fromRecord << " " << c.entry << ": " << name;
        }
    }
}

// A record that lists the settings' files too tries each file once; what only the record names
// goes as well, the record itself with the settings file.
TEST_F(UninstallTest, RecordedFilesJoinTheSettingsOwn) {
    Settings settings;
    // The last entry installs User.ini, while the record below names Setup.ini. Both files must
    // go, so an entry counts as a repeat by its target, not by its source name.
    settings.files = {"Main.exe", "Notes.txt", "Setup.ini>User.ini"};
    for (const char* name : {"Main.exe", "notes.TXT", "Old.dll", "Setup.ini", "User.ini", "SETUP.INF", "SETUP.REC",
                             "user.dat"})
        Touch(app + name);
    // A file in use the record names twice (once in other letter case) is scheduled once.
    HANDLE busy = CreateFileA((app + "Notes.txt").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, busy);
    PendingRenames pending;
    Remove(settings, {"Main.exe", "NOTES.txt", "Old.dll", "Setup.ini"});
    CloseHandle(busy);
    // The one scheduled path has the settings' spelling, Notes.txt, not the record's NOTES.txt.
    // The file itself is still listed below, because closing the handle does not carry out a
    // scheduled deletion.
    EXPECT_EQ((std::vector<std::string>{app + "Notes.txt"}), pending.AddedDeletionsIn(app));
    EXPECT_EQ((std::vector<std::string>{"notes.TXT", "user.dat"}), ListFolder(app));
}

TEST_F(UninstallTest, UnreadMailEntriesInTheApplicationsFolder) {
    struct Case { const char* name; const char* application; bool withSubkey; bool gone; } cases[] = {
        {"match@example.com", "C:\\Program Files\\UnTestPub\\UnTestApp\\Main.exe", false, true},
        {"case@example.com", "D:\\apps\\untestpub\\UNTESTAPP\\mail.exe", false, true},
        {"no-application@example.com", nullptr, false, false},
        {"nested@example.com", "C:\\Program Files\\UnTestPub\\UnTestApp\\Main.exe", true, false},
        {"longer@example.com", "C:\\UnTestPub\\UnTestApplication\\Main.exe", false, false},
        {"no-folder@example.com", "C:\\UnTestPub\\UnTestApp", false, false},
        {"other@example.com", "C:\\Program Files\\Other\\UnTestApp\\Main.exe", false, false},
        {"too-long@example.com", "", false, false},
    };
    // The folder part has 23 characters, so the path is 1033 long. It contains the matching
    // folder, so its length is the only thing that keeps the entry.
    std::string tooLong = "C:\\UnTestPub\\UnTestApp\\" + std::string(1010, 'x');
    for (const auto& c : cases) {
        std::string key = std::string(kUnreadMailKey) + "\\" + c.name;
        WriteRegString(HKEY_CURRENT_USER, key, "MessageCount", "1");
        // A null application writes no value at all, whereas an empty one selects the long path.
        // MessageCount, written above, makes the key exist in both cases.
        if (c.application)
            WriteRegString(HKEY_CURRENT_USER, key, "Application", c.application[0] ? c.application : tooLong);
        if (c.withSubkey)
            WriteRegString(HKEY_CURRENT_USER, key + "\\Child", "", "x");
    }
    Remove(Settings());
    for (const auto& c : cases)
        EXPECT_EQ(!c.gone, RegKeyExists(HKEY_CURRENT_USER, std::string(kUnreadMailKey) + "\\" + c.name)) << c.name;
}

TEST_F(UninstallTest, UrlClassesOfEverySchemeAsTheInstallSplitsThem) {
    // The list is split at commas, empty pieces are dropped and spaces are kept: "mailto, news"
    // gives "mailto" and " news", so the class for "news" stays. In each row, gone and kept
    // together name the four planted schemes.
    struct Case { const char* schemes; std::vector<std::string> gone, kept; } cases[] = {
        {"mailto,,news", {"mailto", "news"}, {" news", "other"}},
        {"mailto, news", {"mailto", " news"}, {"news", "other"}},
        {",news,", {"news"}, {"mailto", " news", "other"}},
        {"", {}, {"mailto", "news", " news", "other"}},
    };
    for (const auto& c : cases) {
        for (const char* scheme : {"mailto", "news", " news", "other"})
            WriteRegString(HKEY_CLASSES_ROOT, std::string("UnTestMail.Url.") + scheme + "\\DefaultIcon", "", "x");
        Settings settings;
        settings.urlAssociations = c.schemes;
        Remove(settings);
        for (const auto& scheme : c.gone)
            EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "UnTestMail.Url." + scheme)) << c.schemes << ": " << scheme;
        for (const auto& scheme : c.kept)
            EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "UnTestMail.Url." + scheme)) << c.schemes << ": " << scheme;
    }
}

TEST_F(UninstallTest, SendToShortcutsOnlyWhenAllowed) {
    // A non-empty SendTo such as "yes" allows the removal as "1" does. The shortcut takes its name
    // from the source part of the first file, so "MAIN.EXE>Program.exe" leads to Main.lnk; a
    // source without a dot leaves just "lnk". With no files, or without the registry value for the
    // folder, even the product's shortcut stays.
    struct Case { const char* sendTo; std::vector<std::string> files; bool folderValue; std::vector<std::string> gone; }
    cases[] = {
        {"1", {"Main.exe"}, true, {"Main.lnk", "UnTest Mail.lnk"}},
        {"yes", {"MAIN.EXE>Program.exe"}, true, {"Main.lnk", "UnTest Mail.lnk"}},
        {"1", {"Main>Program.exe"}, true, {"lnk", "UnTest Mail.lnk"}},
        {"", {"Main.exe"}, true, {}},
        {"1", {}, true, {}},
        {"1", {"Main.exe"}, false, {}},
    };
    // This is the user's real setting, so it is saved before the first case can delete it.
    RegValue saved = ReadRegValue(HKEY_CURRENT_USER, kShellFoldersKey, "SendTo");
    for (const auto& c : cases) {
        for (const char* name : {"Main.lnk", "UnTest Mail.lnk", "Other.lnk", "lnk"})
            Touch(sendTo + name);
        if (!c.folderValue)
            DeleteRegValue(HKEY_CURRENT_USER, kShellFoldersKey, "SendTo");
        Settings settings;
        settings.sendTo = c.sendTo;
        settings.files = c.files;
        Remove(settings);
        // Written back right after Remove, before the checks, so the value is missing only while
        // the removal runs.
        WriteRegString(HKEY_CURRENT_USER, kShellFoldersKey, "SendTo", saved.bytes.c_str());
        for (const char* name : {"Main.lnk", "UnTest Mail.lnk", "Other.lnk", "lnk"}) {
            bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            EXPECT_EQ(!gone, PathExists(sendTo + name)) << c.sendTo << "/" << c.files.size() << ": " << name;
        }
    }
}

// Empty or odd names must never widen a removal to what lies above the application's own.
TEST_F(UninstallTest, EmptyOrOddNamesRemoveNothingAbove) {
    // Each product would lead back to the shell folder or beyond if simply appended to it. "UnTest
    // Mail\.." goes down one level and up again, "*" is a wildcard, and Windows drops trailing
    // dots and spaces from a path component, so " " and "..." vanish.
    struct Case { const char* product; const char* vender; const char* progId; } cases[] = {
        {"", "", ""}, {".", "..", "."}, {"..", ".", ".."}, {"UnTest Mail\\..", "X\\Y", "UnTestA\\B"}, {"*", "*", "*"},
        {" ", "", ""}, {"...", "", ""}, {". .", "", ""}, {"UnTest Mail\\ ", "", ""},
    };
    std::vector<std::string> canaries;
    for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY}) {
        canaries.push_back(SpecialFolder(csidl) + "UnTestCanary\\file.lnk");
        canaries.push_back(SpecialFolder(csidl) + ".lnk");
    }
    canaries.push_back(sendTo + ".lnk");
    for (const auto& c : cases) {
        // Planted again for each case, so that one case's failure does not carry over into the
        // next.
        for (const auto& file : canaries)
            Touch(file);
        WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Canary", "", "x");
        WriteRegString(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "", "x");
        WriteRegString(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "UnTest Other", "x");
        // An empty vender would make this the application's own key, while the vender "X\Y" would
        // lead to the key on the next line.
        WriteRegString(HKEY_CURRENT_USER, "SOFTWARE\\UnTestApp\\Options", "", "x");
        WriteRegString(HKEY_CURRENT_USER, "SOFTWARE\\X\\Y\\UnTestApp", "", "x");
        // The default schemes include mailto, so this is the class the removal would aim at:
        // ".Url.mailto" for an empty ProgId and "UnTestA\B.Url.mailto" for the one with a
        // backslash.
        std::string otherClass = std::string(c.progId) + ".Url.mailto";
        WriteRegString(HKEY_CLASSES_ROOT, otherClass, "", "x");
        WriteRegString(HKEY_CURRENT_USER, std::string(kUnreadMailKey) + "\\any@example.com", "Application",
                       "C:\\Program Files\\Other\\UnTestApp\\Main.exe");
        Settings settings;
        settings.product = c.product;
        settings.vender = c.vender;
        settings.progId = c.progId;
        settings.files = {"Main.exe"};
        Remove(settings);
        std::string label = std::string(c.product) + "|" + c.vender + "|" + c.progId;
        for (const auto& file : canaries)
            EXPECT_TRUE(PathExists(file)) << label << ": " << file;
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Canary")) << label;
        EXPECT_TRUE(ReadRegValue(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "").exists) << label;
        EXPECT_TRUE(ReadRegValue(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, "UnTest Other").exists) << label;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\UnTestApp\\Options")) << label;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\X\\Y\\UnTestApp")) << label;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, std::string(kUnreadMailKey) + "\\any@example.com")) << label;
        // A class name without a backslash is the application's own, which the install writes.
        bool own = std::string(c.progId).find('\\') == std::string::npos;
        EXPECT_EQ(!own, RegKeyExists(HKEY_CLASSES_ROOT, otherClass)) << label;
        // Clean does not know names such as "*.Url.mailto", so each case removes its own class.
        DeleteRegTree(HKEY_CLASSES_ROOT, otherClass);
    }
}

// Read-only files of the application go, those of the user keep their attribute; a file that
// is open goes at the next start, one per file, nothing else is scheduled.
TEST_F(UninstallTest, ReadOnlyAndOpenFiles) {
    PendingRenames pending;
    Settings settings;
    // Gone.txt is listed but not created: a missing file must not be scheduled for deletion.
    settings.files = {"Main.exe", "help.hlp", "Open.dll", "Gone.txt"};
    for (const char* name : {"Main.exe", "help.hlp", "help.gid", "Open.dll", "SETUP.INF", "user.dat"}) {
        Touch(app + name);
        SetFileAttributesA((app + name).c_str(), FILE_ATTRIBUTE_READONLY);
    }
    // With the read-only attribute cleared, the open handle is the only obstacle. That handle
    // shares reading but not deletion, so deleting the file fails while it is open.
    SetFileAttributesA((app + "Open.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE open = CreateFileA((app + "Open.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, open);
    Remove(settings);
    CloseHandle(open);
    EXPECT_EQ((std::vector<std::string>{"Open.dll", "user.dat"}), ListFolder(app));
    EXPECT_TRUE(GetFileAttributesA((app + "user.dat").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(1, pending.AddedDeletions(app + "Open.dll"));
    for (const char* name : {"Main.exe", "help.hlp", "Gone.txt", "user.dat", "SETUP.INF"})
        EXPECT_EQ(0, pending.AddedDeletions(app + name)) << name;
    // DeleteFile refuses read-only files, so the attribute is cleared before the fixture's folder
    // is cleaned up.
    SetFileAttributesA((app + "user.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Only this program's own waiting replacements in the folder are taken back: another
// program's scheduled rename into the folder, and a waiting file of another folder, stay.
TEST(CancelReplacements, OnlyOwnWaitingFilesOfTheFolder) {
    PendingRenames pending;
    TempFolder app{"cancel"}, other{"cancel-other"};
    // The three sources differ in one respect each: foreign has the same folder and target as
    // ownWaiting but another kind of name, and elsewhere has the same name in another folder.
    std::string ownWaiting = app / "Mail.exe.~new", foreign = app / "update.tmp", elsewhere = other / "Mail.exe.~new";
    for (const std::string& file : {ownWaiting, foreign, elsewhere, app / "Mail.exe", other / "Mail.exe"})
        WriteFileBytes(file, "x");
    // With the delay flag, Windows only records the renames for the next start, so the three
    // sources are still in place when the cancellation runs.
    const DWORD flags = MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING;
    ASSERT_TRUE(MoveFileExA(ownWaiting.c_str(), (app / "Mail.exe").c_str(), flags));
    ASSERT_TRUE(MoveFileExA(foreign.c_str(), (app / "Mail.exe").c_str(), flags));
    ASSERT_TRUE(MoveFileExA(elsewhere.c_str(), (other / "Mail.exe").c_str(), flags));
    CancelReplacementsIn(app.Path().c_str());
    // Taking a replacement back includes deleting the waiting file itself.
    EXPECT_FALSE(PathExists(ownWaiting));
    EXPECT_TRUE(PathExists(foreign));
    EXPECT_TRUE(PathExists(elsewhere));
}

}  // namespace
