#include "FileVersion.h"
#include <stdio.h>
#include <string.h>

// The resource starts with a header of three words and the key "VS_VERSION_INFO" in UTF-16,
// then the fixed record on the next 32-bit boundary.
static const WCHAR kVersionKey[] = L"VS_VERSION_INFO";
static const DWORD kFixedRecordOffset = (3 * sizeof(WORD) + sizeof(kVersionKey) + 3) & ~3u;

static bool ParseVersionResource(const BYTE* data, DWORD size, FileVersion& version) {
    if (size < kFixedRecordOffset + sizeof(VS_FIXEDFILEINFO))
        return false;
    WORD valueLength;
    memcpy(&valueLength, data + sizeof(WORD), sizeof(valueLength));
    if (valueLength < sizeof(VS_FIXEDFILEINFO) || memcmp(data + 3 * sizeof(WORD), kVersionKey, sizeof(kVersionKey)) != 0)
        return false;
    VS_FIXEDFILEINFO fixed;
    memcpy(&fixed, data + kFixedRecordOffset, sizeof(fixed));
    if (fixed.dwSignature != 0xFEEF04BD)
        return false;
    version.major = HIWORD(fixed.dwProductVersionMS);
    version.minor = LOWORD(fixed.dwProductVersionMS);
    version.build = HIWORD(fixed.dwProductVersionLS);
    version.revision = LOWORD(fixed.dwProductVersionLS);
    return true;
}

bool ReadFileVersion(const char* path, FileVersion& version) {
    // As a data file: nothing of the program runs, and a 64-bit program loads in a 32-bit
    // process. (The version library would be one more DLL to load from the program's folder.)
    HMODULE module = ::LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return false;
    bool found = false;
    HRSRC info = ::FindResourceA(module, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16));  // RT_VERSION
    HGLOBAL loaded = info ? ::LoadResource(module, info) : NULL;
    const BYTE* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (data)
        found = ParseVersionResource(data, ::SizeofResource(module, info), version);
    ::FreeLibrary(module);
    return found;
}

CString FileVersionText(const FileVersion& version) {
    CString text;
    text.Format("%u.%u.%u.%u", version.major, version.minor, version.build, version.revision);
    return text;
}
