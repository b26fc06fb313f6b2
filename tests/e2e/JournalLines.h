#pragma once
// Journal lines as the program writes them, for tests that plant a journal of the program's own
// shape in an install folder.
#include <windows.h>
#include <wincrypt.h>
#include <string>
#include "install/InstallFixture.h"

namespace journal_lines {

using testing_support::ProgramUnderTestView;

inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

inline std::string Utf16(const std::string& ascii, bool withNul) {
    std::string bytes;
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return withNul ? bytes + std::string(2, '\0') : bytes;
}

inline std::string ValueLine(const std::string& name, DWORD type, const std::string& data) {
    char typeText[16];
    wsprintfA(typeText, "%lX", static_cast<unsigned long>(type));
    return "EntryValue=" + Hex(Utf16(name, false)) + ":" + typeText + ":" + Hex(data) + "\r\n";
}

// The entry's lines as the program saves it: the key and every value as it is now.
inline std::string EntryLines(const std::string& key) {
    std::string lines = "Entry=" + key + "\r\nEntryExisted=1\r\n";
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, std::wstring(key.begin(), key.end()).c_str(), 0,
                      KEY_READ | ProgramUnderTestView(), &handle) != ERROR_SUCCESS)
        return lines;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        BYTE data[4096];
        DWORD nameLength = 256, size = sizeof(data), type = 0;
        if (RegEnumValueW(handle, index, name, &nameLength, NULL, &type, data, &size) != ERROR_SUCCESS)
            break;
        char typeText[16];
        wsprintfA(typeText, "%lX", static_cast<unsigned long>(type));
        lines += "EntryValue=" + Hex(std::string(reinterpret_cast<char*>(name), nameLength * 2)) + ":" + typeText +
                 ":" + Hex(std::string(reinterpret_cast<char*>(data), size)) + "\r\n";
    }
    RegCloseKey(handle);
    return lines;
}

// The digest of a journal's plan (after its first line) as a run of the program keeps it in its
// store: "sha256:" and the hexadecimal bytes.
inline std::string PlanDigest(const std::string& journal) {
    const std::string plan = journal.substr(journal.find("\r\n") + 2);
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    BYTE value[32];
    DWORD size = sizeof(value);
    EXPECT_TRUE(CryptAcquireContextA(&provider, NULL, NULL, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
    EXPECT_TRUE(CryptCreateHash(provider, ALG_CLASS_HASH | ALG_TYPE_ANY | 12, 0, 0, &hash));
    EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(plan.data()), static_cast<DWORD>(plan.size()), 0));
    EXPECT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0));
    CryptDestroyHash(hash);
    CryptReleaseContext(provider, 0);
    std::string digest = "sha256:";
    for (DWORD i = 0; i < size; ++i) {
        char pair[3];
        wsprintfA(pair, "%02x", value[i]);
        digest += pair;
    }
    return digest;
}

// What a run of appTitle's program that was killed once it had written journal in folder leaves
// in the administrator-only store: without it, a journal is no run's and is refused.
inline void VouchForJournal(const std::string& appTitle, const std::string& folder, const std::string& journal) {
    using namespace testing_support;
    const std::string run = install_fixture::InstallStoreKey(appTitle) + "\\Run";
    WriteRegString(HKEY_LOCAL_MACHINE, run, "Folder", folder, ProgramUnderTestView());
    WriteRegString(HKEY_LOCAL_MACHINE, run, "Plan", PlanDigest(journal), ProgramUnderTestView());
    for (const char* name : {"Vender", "Product", "SendTo", "Client", "ProgId", "UrlAssociations"})
        WriteRegString(HKEY_LOCAL_MACHINE, run, name, "", ProgramUnderTestView());
    HKEY key;
    DWORD one = 1;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, run.c_str(), 0, KEY_SET_VALUE | ProgramUnderTestView(), &key));
    RegSetValueExA(key, "Written", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    RegCloseKey(key);
}

}  // namespace journal_lines
