#pragma once
// Journal lines as the program writes them, for tests that plant a journal of the program's own
// shape in an install folder.
#include <windows.h>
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

}  // namespace journal_lines
