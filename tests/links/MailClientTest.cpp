// The mail-client registration written into the real registry and read back value by value.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include "install/MailClient.h"
#include "links/LinkTestSupport.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const char kProduct[] = "Links Mail Test";
const char kProgId[] = "LinksMailTest";
const char kTarget[] = "C:\\Program Files\\Pub\\Links Mail\\";
const char* const kRegistered = kRegisteredApplicationsKey;

// Every value below a key, as "subkey path|value name" -> type and bytes; keys without values as "path|*".
typedef std::map<std::string, std::pair<DWORD, std::string>> Tree;

void Dump(HKEY root, const std::string& path, const std::string& prefix, Tree& tree) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    char name[256];
    BYTE data[2048];
    bool anyValue = false;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof(name), dataSize = sizeof(data), type = 0;
        if (RegEnumValueA(key, i, name, &nameSize, NULL, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        tree[prefix + "|" + name] = {type, std::string(reinterpret_cast<char*>(data), dataSize)};
        anyValue = true;
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof(name);
        if (RegEnumKeyExA(key, i, name, &nameSize, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        subkeys.push_back(name);
    }
    RegCloseKey(key);
    if (!anyValue && subkeys.empty())
        tree[prefix + "|*"] = {0, ""};
    for (const std::string& subkey : subkeys)
        Dump(root, path + "\\" + subkey, prefix.empty() ? subkey : prefix + "\\" + subkey, tree);
}

std::pair<DWORD, std::string> Sz(const std::string& text) { return {REG_SZ, SzBytes(text)}; }
const std::pair<DWORD, std::string> kEditFlags = {REG_BINARY, std::string("\x02\x00\x00\x00", 4)};

// The values a URL protocol key of the main program P carries.
void AddUrlClass(Tree& tree, const std::string& prefix, const std::string& program) {
    std::string at = prefix.empty() ? "" : prefix + "\\";
    tree[prefix + "|"] = Sz("URL:MailTo Protocol");
    tree[prefix + "|URL Protocol"] = Sz("");
    tree[prefix + "|EditFlags"] = kEditFlags;
    tree[at + "DefaultIcon|"] = Sz("\"" + program + "\",0");
    tree[at + "shell\\open\\command|"] = Sz("\"" + program + "\" \"%1\"");
}

struct Case {
    const char* client;
    const char* mapi;
    const char* urls;
    DWORD major;
    const char* mainSource;
};

class MailClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        mailExisted = RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail");
        Clean();
    }
    void TearDown() override { Clean(); }
    void Clean() {
        for (const char* client : {"Mail", "News"})
            DeleteRegTree(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Clients\\") + client + "\\" + kProduct);
        if (!mailExisted)
            DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail");
        DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\News");
        for (const char* scheme : {"mailto", "news", " news"})
            DeleteRegTree(HKEY_CLASSES_ROOT, std::string(kProgId) + ".Url." + scheme);
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistered, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, kProduct);
            RegCloseKey(key);
        }
    }
    bool mailExisted = false;
};

TEST_F(MailClientTest, WritesTheLayoutWithTypesAndByteCounts) {
    const Case cases[] = {
        {"Mail", "MyMapi.dll", "mailto,news", 6, "Mail.exe"},
        {"mail", "", "mailto, news", 6, "bin\\Mail.exe"},
        {"MAIL", "MyMapi.dll", ",mailto,,", 6, ""},
        {"Mail", "MyMapi.dll", "mailto,news", 5, "Mail.exe"},
        {"Mail", "", "", 6, "Mail.exe"},
        {"News", "MyMapi.dll", "mailto,news", 6, "Mail.exe"},
        {"", "MyMapi.dll", "mailto,news", 6, "Mail.exe"},
    };
    for (const Case& c : cases) {
        SetupContext context;
        links_test::FillContext(context, kProduct, c.mainSource);
        context.Client = c.client;
        context.MAPI = c.mapi;
        context.Description = "A mail client for tests";
        context.UrlAssociations = c.urls;
        context.ProgId = kProgId;
        context.OsVersion.dwMajorVersion = c.major;
        std::string program = c.mainSource[0] ? std::string(kTarget) + c.mainSource : "";
        RegisterMailClient(context, kTarget, program.c_str());

        std::string row = std::string(c.client) + " / " + c.mapi + " / " + c.urls + " / " + std::to_string(c.major);
        std::string clientKey = std::string("SOFTWARE\\Clients\\") + c.client;
        Tree expected, classes;
        std::vector<std::string> schemes;
        bool mail = lstrcmpiA(c.client, "Mail") == 0;
        if (c.client[0])
            expected["|"] = Sz(kProduct);
        if (mail) {
            if (c.mapi[0])
                expected["|DLLPath"] = Sz(std::string(kTarget) + c.mapi);
            AddUrlClass(expected, "Protocols\\mailto", program);
            expected["shell\\open\\command|"] = Sz("\"" + program + "\"");
        }
        if (mail && c.major > 5) {
            expected["Capabilities|ApplicationDescription"] = Sz("A mail client for tests");
            expected["Capabilities|ApplicationName"] = Sz(kProduct);
            expected["Capabilities\\Startmenu|" + std::string(c.client)] = Sz(kProduct);
            std::string urls = c.urls;
            for (size_t start = 0; start <= urls.size();) {
                size_t comma = urls.find(',', start);
                std::string scheme = urls.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!scheme.empty())
                    schemes.push_back(scheme);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            for (const std::string& scheme : schemes)
                expected["Capabilities\\UrlAssociations|" + scheme] = Sz(std::string(kProgId) + ".Url." + scheme);
            if (schemes.empty() && urls.empty())
                ;  // no UrlAssociations key at all
            else if (schemes.empty())
                expected["Capabilities\\UrlAssociations|*"] = {0, ""};
        }
        Tree written;
        Dump(HKEY_LOCAL_MACHINE, clientKey + "\\" + kProduct, "", written);
        EXPECT_EQ(expected, written) << row;
        if (c.client[0]) {
            EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, clientKey)) << row;
        }

        for (const char* scheme : {"mailto", "news", " news"}) {
            std::string name = std::string(kProgId) + ".Url." + scheme;
            bool listed = std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
            Tree want, got;
            if (listed)
                AddUrlClass(want, "", program);
            Dump(HKEY_CLASSES_ROOT, name, "", got);
            EXPECT_EQ(want, got) << row << " class '" << name << "'";
        }
        RegValue registered = ReadRegValue(HKEY_LOCAL_MACHINE, kRegistered, kProduct);
        EXPECT_EQ(mail && c.major > 5, registered.exists) << row;
        if (registered.exists) {
            EXPECT_EQ(static_cast<DWORD>(REG_SZ), registered.type);
            EXPECT_EQ(SzBytes(std::string("SOFTWARE\\Clients\\Mail\\") + kProduct + "\\Capabilities"), registered.bytes);
        }
        Clean();
    }
}

TEST_F(MailClientTest, RegisteredApplicationsIsOpenedNeverCreated) {
    DeleteRegTree(HKEY_LOCAL_MACHINE, kRegistered);
    SetupContext context;
    links_test::FillContext(context, kProduct, "Mail.exe");
    context.Client = "Mail";
    context.ProgId = kProgId;
    context.UrlAssociations = "mailto";
    RegisterMailClient(context, kTarget, (std::string(kTarget) + "Mail.exe").c_str());
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kRegistered));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Clients\\Mail\\") + kProduct + "\\Capabilities"));
    HKEY key;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegistered, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    RegCloseKey(key);
}

}  // namespace
