// Randomized settings files, each through a silent install and an uninstall of the real
// program: no crash, no hang, and nothing written or removed outside the target folder and
// the application's own names. FUZZ_SEED replays a run, FUZZ_CASES makes it longer.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>
#include <cstdio>
#include <random>
#include "install/InstallFixture.h"
#include "robot/Robot.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    return text;
}

// Texts a careless or hostile settings file may hold.
const std::vector<std::string>& Pool() {
    static const std::vector<std::string> pool = {
        "", "Mail", "Fuzz Mail", ".", "..", "a\\b", "..\\..\\Evil", "..\\..\\..\\..\\Evil", "C:\\Evil",
        "\\Evil", "\\\\srv\\share\\Evil", "a/../../Evil", "*", "x?", "\x95", "\x95\x5C", "ab\x95", "mailto,,news",
        "mailto, news", ",,,", "a>b>c", ">", ">..\\Evil", "..\\Evil>x", std::string(300, 'n'), std::string(5000, 'h'),
        " spaced ", "\"quoted\"", "Mail.exe", "Readme.txt", "sub\\Mail.exe",
    };
    return pool;
}

struct Case {
    std::string appTitle, vender, product, client, progId;
    std::string settings;
};

Case Generate(std::mt19937& random, int index) {
    auto pick = [&] { return Pool()[random() % Pool().size()]; };
    Case c;
    // A name of its own per case so that runs do not meet; the rest is whatever comes.
    c.appTitle = "Fz" + std::to_string(index) + (random() % 2 ? pick() : "");
    c.vender = random() % 4 ? "Fuzz" + pick() : pick();
    c.product = "Fz" + std::to_string(index) + pick();
    if (random() % 3 == 0)
        c.product = pick();
    c.client = random() % 2 ? "Mail" : pick();
    c.progId = random() % 2 ? "" : pick();
    std::string& s = c.settings;
    s = "[Settings]\nAppTitle=" + c.appTitle + "\nVender=" + c.vender + "\nProduct=" + c.product +
        "\nSendTo=" + pick() + "\nClient=" + c.client + "\nMAPI=" + pick() + "\nUninstMessage=" + pick() + "\n";
    if (random() % 4)
        s += "[Capabilities]\nDescription=" + pick() + "\nUrlAssociations=" + pick() + "\nProgId=" + c.progId + "\n";
    if (random() % 5) {
        s += "[Files]\nFile0=Mail.exe\n";
        int count = 1 + random() % 6;
        for (int i = 1; i < count; ++i)
            s += "File" + std::to_string(i) + "=" + pick() + "\n";
        if (random() % 3 == 0)
            s += "File1=repeated\n";
    }
    if (random() % 2) {
        s += "[Group]\n";
        int count = random() % 5;
        for (int i = 0; i < count; ++i)
            s += "Item" + std::to_string(i) + "=" + pick() + "\n";
    }
    if (c.progId.empty())
        c.progId = c.appTitle;
    return c;
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH * 4] = "";
    GetFullPathNameA(path.c_str(), sizeof(full), full, NULL);
    return full;
}

// A folder's path as Windows makes it: every name without its trailing dots and blanks
// ("Pub..\\App" is the folder "Pub\\App"), and without the trailing backslash. (A trail byte of
// a double-byte character is never a dot or a blank.)
std::string AsCreated(const std::string& folder) {
    std::string path, name;
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '\\') {
            size_t end = name.find_last_not_of(". ");
            path += (name.size() > 2 && name[1] == ':') || end == std::string::npos ? name : name.substr(0, end + 1);
            if (i < folder.size() && i + 1 < folder.size())
                path += '\\';
            name.clear();
        } else {
            name += folder[i];
        }
    }
    return path;
}

class SettingsFuzz : public ::testing::Test {
protected:
    // The registry parents the program writes below, and the top of every other area it
    // could reach; the registry has no ".." to climb out with.
    snapshot::Entries Snap() {
        snapshot::Entries state;
        snapshot::AddFolder("C:\\", "", state, {"C:\\windows\\", "C:\\ProgramData\\Microsoft\\"});
        snapshot::AddBranch(HKEY_LOCAL_MACHINE, "SOFTWARE", "HKLM\\SOFTWARE", state, 1);
        for (const char* parent : {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "SOFTWARE\\Clients",
                                   "SOFTWARE\\RegisteredApplications"})
            snapshot::AddBranch(HKEY_LOCAL_MACHINE, parent, std::string("HKLM\\") + parent, state);
        snapshot::AddBranch(HKEY_CURRENT_USER, "SOFTWARE", "HKCU\\SOFTWARE", state, 1);
        snapshot::AddBranch(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                         "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager", state, 0);
        snapshot::AddBranch(HKEY_CLASSES_ROOT, "", "HKCR", state, 1);
        return state;
    }
};

// Every folder or key along path, as the program creates them on the way.
std::vector<std::string> Along(const std::string& path, bool files) {
    std::vector<std::string> steps;
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
        steps.push_back(Upper(files ? FullPath(path.substr(0, at)) : path.substr(0, at)));
    steps.push_back(Upper(files ? FullPath(path) : path));
    return steps;
}

// What a case may touch: its target folder and the folders on the way, its own keys and
// its own shortcuts.
bool Allowed(const std::string& change, const Case& c, const std::string& rawTarget, const std::string& onDisk) {
    // Keys and folders end with a backslash, values are "key\\|name".
    std::string path = Upper(change);
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    auto under = [&](const std::string& prefix) {
        std::string p = Upper(prefix);
        return path.compare(0, p.size(), p) == 0;
    };
    std::string target = FullPath(rawTarget);
    if (under(target.substr(0, target.size() - 1)))
        return true;
    // Windows drops trailing dots and blanks of a folder name ("Pub.." is the folder "Pub").
    if (under(onDisk))
        return true;
    std::string uninstallKey = "HKLM\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\" + c.appTitle;
    std::string clientKey = "HKLM\\SOFTWARE\\CLIENTS\\" + c.client;
    for (const auto& along : {Along(rawTarget.substr(0, rawTarget.size() - 1), true), Along(uninstallKey, false),
                              Along(clientKey, false)})
        if (std::find(along.begin(), along.end(), path) != along.end())
            return true;
    // Keys named after the application, created below the program's own parents.
    if (under(uninstallKey) ||
        under("HKLM\\SOFTWARE\\CLIENTS\\" + c.client) || under("HKCR\\" + c.progId + ".URL.") ||
        under("HKLM\\SOFTWARE\\REGISTEREDAPPLICATIONS\\|" + c.product) ||
        under("HKLM\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\|PENDINGFILERENAMEOPERATIONS"))
        return true;
    // Shortcuts and Start-menu folders named after the product, in the shell's folders.
    for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS,
                      CSIDL_SENDTO}) {
        std::string folder = SpecialFolder(csidl);
        if (folder.empty())
            continue;
        if (under(FullPath(folder + c.product)))
            return true;
        // A product name with a backslash makes a nested group: its folders on the way.
        std::vector<std::string> nested = Along(folder + c.product, true);
        if (std::find(nested.begin() + Along(folder.substr(0, folder.size() - 1), true).size(), nested.end(), path) != nested.end())
            return true;
        if (csidl == CSIDL_SENDTO && under(folder + "MAIL.LNK"))
            return true;
    }
    return false;
}

TEST_F(SettingsFuzz, InstallAndUninstallStayInside) {
    unsigned seed = Env("FUZZ_SEED").empty() ? 20261217u : static_cast<unsigned>(atol(Env("FUZZ_SEED").c_str()));
    int cases = Env("FUZZ_CASES").empty() ? 12 : atoi(Env("FUZZ_CASES").c_str());
    std::mt19937 random(seed);
    int crashes = 0, hangs = 0, outside = 0, boxes = 0;
    std::string programFiles = ProgramUnderTestProgramFiles();
    for (int i = 0; i < cases; ++i) {
        Case c = Generate(random, i);
        TempFolder dir{"fuzz"};
        FixtureApp app = MakeFixtureApp(dir / "Source", c.settings, {{"Mail.exe", "mail"}, {"Readme.txt", "readme"}});
        // An empty stores' key that an earlier test left would go with this case's uninstall.
        install_fixture::RemoveEmptyStoreRoot();
        snapshot::Entries before = Snap();

        robot::Process install;
        ASSERT_TRUE(install.Start(app.setupExe, "s", app.folder));
        DWORD code = 0;
        if (!robot::RunToEnd(install, &code, &boxes)) {
            ++hangs;
            ADD_FAILURE() << "case " << i << " hung in the install:\n" << c.settings;
            continue;
        }
        if (code >= 0xC0000000u) {
            ++crashes;
            ADD_FAILURE() << "case " << i << " crashed in the install (" << std::hex << code << "):\n" << c.settings;
        }
        std::string rawTarget = programFiles + c.vender + "\\" + c.appTitle + "\\";
        std::string target = FullPath(rawTarget);
        std::string uninstaller = PathExists(target + "SETUP.EXE") ? target + "SETUP.EXE" : app.setupExe;
        std::string onDisk = AsCreated(target);

        robot::Process uninstall;
        ASSERT_TRUE(uninstall.Start(uninstaller, "u", ""));
        if (!robot::RunToEnd(uninstall, &code, &boxes)) {
            ++hangs;
            ADD_FAILURE() << "case " << i << " hung in the uninstall:\n" << c.settings;
        } else if (code >= 0xC0000000u) {
            ++crashes;
            ADD_FAILURE() << "case " << i << " crashed in the uninstall (" << std::hex << code << "):\n"
                          << c.settings;
        }
        snapshot::Difference difference = snapshot::Compare(before, Snap());
        for (const auto* changes : {&difference.added, &difference.removed, &difference.changed})
            for (const std::string& change : *changes)
                if (!Allowed(change, c, rawTarget, onDisk)) {
                    ++outside;
                    ADD_FAILURE() << "case " << i << " changed " << change << "\n" << c.settings;
                }
        RemoveTree(target);
        DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + c.appTitle,
                      ProgramUnderTestView());
    }
    printf("settings files run: %d (seed %u), crashes: %d, hangs: %d, changes outside: %d, message boxes: %d\n",
           cases, seed, crashes, hangs, outside, boxes);
}

}  // namespace
