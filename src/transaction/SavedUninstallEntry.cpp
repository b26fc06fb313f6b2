#include "SavedUninstallEntry.h"
#include <stdlib.h>
#include <string.h>
#include "../util/text/FileNameCompare.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "../util/system/UninstallCommand.h"

CString UninstallEntryKey(const SetupContext& context) { return CString(kUninstallKey) + "\\" + context.AppTitle; }

CString UninstallEntryName(const SetupContext& context) { return "HKLM\\" + UninstallEntryKey(context); }

static const char kEntryKey[] = "Entry=";
static const char kExistedKey[] = "EntryExisted=";
static const char kValueKey[] = "EntryValue=";
// A value name has at most 16383 characters.
const DWORD kMaxValueName = 16384;

SavedUninstallEntry::SavedUninstallEntry() : m_existed(false), m_existedRead(false) {}

SavedUninstallEntry::SavedUninstallEntry(const SetupContext& context) : SavedUninstallEntry(UninstallEntryKey(context)) {}

SavedUninstallEntry::SavedUninstallEntry(const CString& path) : m_path(path), m_existed(false), m_existedRead(false) {
    ScopedRegKey key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, m_path, KEY_READ, key))
        return;
    m_existed = true;
    wchar_t* name = new wchar_t[kMaxValueName];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = kMaxValueName, type = 0, size = 0;
        if (::RegEnumValueW(key, index, name, &nameLength, NULL, &type, NULL, &size) != ERROR_SUCCESS)
            break;
        BYTE* data = static_cast<BYTE*>(malloc(size ? size : 1));
        if (data && ::RegQueryValueExW(key, name, NULL, NULL, data, &size) == ERROR_SUCCESS)
            Add(name, type, data, size);
        free(data);
    }
    delete[] name;
}

SavedUninstallEntry::~SavedUninstallEntry() {
    for (POSITION pos = m_values.GetHeadPosition(); pos;) {
        const Value& value = m_values.GetNext(pos);
        free(value.name);
        free(value.data);
    }
}

void SavedUninstallEntry::Add(const wchar_t* name, DWORD type, const BYTE* data, DWORD size) {
    size_t nameBytes = (wcslen(name) + 1) * sizeof(wchar_t);
    Value value = {static_cast<wchar_t*>(malloc(nameBytes)), type, static_cast<BYTE*>(malloc(size ? size : 1)), size};
    if (!value.name || !value.data) {
        free(value.name);
        free(value.data);
        return;
    }
    memcpy(value.name, name, nameBytes);
    memcpy(value.data, data, size);
    m_values.AddTail(value);
}

static void AppendHex(CString& text, const BYTE* bytes, size_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads hexadecimal bytes from text up to stop (or its end) into out (count bytes at most);
// the number read, or -1 when the text is no such run.
static int ReadHex(const char*& text, char stop, BYTE* out, size_t count) {
    size_t read = 0;
    while (*text && *text != stop) {
        int high = HexDigit(text[0]), low = high < 0 ? -1 : HexDigit(text[1]);
        if (low < 0 || read >= count)
            return -1;
        out[read++] = static_cast<BYTE>(high * 16 + low);
        text += 2;
    }
    return static_cast<int>(read);
}

bool SavedUninstallEntry::HasSameValues(const SavedUninstallEntry& other) const {
    if (m_values.GetCount() != other.m_values.GetCount())
        return false;
    for (POSITION pos = m_values.GetHeadPosition(); pos;) {
        const Value& value = m_values.GetNext(pos);
        bool found = false;
        for (POSITION at = other.m_values.GetHeadPosition(); at && !found;) {
            const Value& saved = other.m_values.GetNext(at);
            found = lstrcmpiW(value.name, saved.name) == 0 && value.type == saved.type && value.size == saved.size &&
                    memcmp(value.data, saved.data, value.size) == 0;
        }
        if (!found)
            return false;
    }
    return true;
}

CString SavedUninstallEntry::JournalLines() const {
    CString text = CString(kEntryKey) + m_path + "\r\n" + kExistedKey + (m_existed ? "1" : "0") + "\r\n";
    for (POSITION pos = m_values.GetHeadPosition(); pos;) {
        const Value& value = m_values.GetNext(pos);
        text += kValueKey;
        AppendHex(text, reinterpret_cast<const BYTE*>(value.name), wcslen(value.name) * sizeof(wchar_t));
        CString type;
        type.Format(":%lX:", static_cast<unsigned long>(value.type));
        text += type;
        AppendHex(text, value.data, value.size);
        text += "\r\n";
    }
    return text;
}

static bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

bool SavedUninstallEntry::ReadJournalLine(const char* line) {
    if (StartsWith(line, kEntryKey)) {
        if (!m_path.IsEmpty() || !line[strlen(kEntryKey)])
            return false;
        m_path = line + strlen(kEntryKey);
        return true;
    }
    if (StartsWith(line, kExistedKey)) {
        const char* flag = line + strlen(kExistedKey);
        if (m_existedRead || (strcmp(flag, "0") != 0 && strcmp(flag, "1") != 0))
            return false;
        m_existed = *flag == '1';
        m_existedRead = true;
        return true;
    }
    if (!StartsWith(line, kValueKey))
        return false;
    const char* text = line + strlen(kValueKey);
    size_t length = strlen(text);
    BYTE* buffer = static_cast<BYTE*>(malloc(length / 2 + sizeof(wchar_t)));
    if (!buffer)
        return false;
    bool read = false;
    int nameBytes = ReadHex(text, ':', buffer, length / 2);
    wchar_t* name = reinterpret_cast<wchar_t*>(buffer);
    if (nameBytes > 0 && nameBytes % 2 == 0 && nameBytes / 2 < static_cast<int>(kMaxValueName) && *text == ':') {
        name[nameBytes / 2] = L'\0';
        char* end = nullptr;
        DWORD type = strtoul(text + 1, &end, 16);
        bool wholeType = end && *end == ':' && end > text + 1 && end - text <= 9 && HexDigit(text[1]) >= 0;
        if (wcslen(name) == static_cast<size_t>(nameBytes / 2) && wholeType) {
            text = end + 1;
            BYTE* data = static_cast<BYTE*>(malloc(length / 2 + 1));
            int size = data ? ReadHex(text, '\0', data, length / 2 + 1) : -1;
            if (size >= 0) {
                Add(name, type, data, static_cast<DWORD>(size));
                read = true;
            }
            free(data);
        }
    }
    free(buffer);
    return read;
}

namespace {

// The values RegisterUninstall writes into the entry, with their types.
struct EntryValueShape {
    const wchar_t* name;
    DWORD type;
};
const EntryValueShape kEntryValues[] = {
    {L"DisplayName", REG_SZ},     {L"DisplayIcon", REG_SZ},   {L"Publisher", REG_SZ},
    {L"UninstallString", REG_SZ}, {L"InstallLocation", REG_SZ}, {L"EstimatedSize", REG_DWORD},
    {L"NoModify", REG_DWORD},     {L"NoRepair", REG_DWORD},    {L"DisplayVersion", REG_SZ},
    {L"VersionMajor", REG_DWORD}, {L"VersionMinor", REG_DWORD}, {L"QuietUninstallString", REG_SZ},
};

// The text of a REG_SZ's data in the code page; false when it is no whole UTF-16 text.
bool StringData(const BYTE* data, DWORD size, CString& text) {
    if (size % sizeof(wchar_t) != 0)
        return false;
    int count = static_cast<int>(size / sizeof(wchar_t));
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(data);
    if (count > 0 && wide[count - 1] == L'\0')
        --count;
    for (int i = 0; i < count; ++i)
        if (wide[i] == L'\0')
            return false;
    if (count == 0)
        return true;
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, wide, count, NULL, 0, NULL, NULL);
    if (bytes <= 0)
        return false;
    char* buffer = new char[bytes + 1];
    ::WideCharToMultiByte(CP_ACP, 0, wide, count, buffer, bytes, NULL, NULL);
    buffer[bytes] = '\0';
    text = buffer;
    delete[] buffer;
    return true;
}

}  // namespace

bool SavedUninstallEntry::IsOwnEntry(const char* entryKey, const char* folder) const {
    if (m_path.CompareNoCase(entryKey) != 0 || !m_existedRead)
        return false;
    if (!m_existed)
        return m_values.IsEmpty();
    for (POSITION pos = m_values.GetHeadPosition(); pos;) {
        const Value& value = m_values.GetNext(pos);
        const EntryValueShape* shape = nullptr;
        for (const EntryValueShape& known : kEntryValues)
            if (lstrcmpiW(known.name, value.name) == 0)
                shape = &known;
        if (!shape || shape->type != value.type)
            return false;
        if (value.type == REG_DWORD && value.size != sizeof(DWORD))
            return false;
        CString text;
        if (value.type == REG_SZ && !StringData(value.data, value.size, text))
            return false;
        if (lstrcmpiW(value.name, L"UninstallString") == 0) {
            // The command of an install in this folder, quoted or in the unquoted form of
            // earlier versions.
            CString program = UninstallCommandProgram(text);
            if (!SameFileName(UpToLast(program, '\\'), folder) || !IsSingleName(PathFileName(program)) ||
                (text != UninstallCommandText(program) && text != program + " u"))
                return false;
        }
        if (lstrcmpiW(value.name, L"QuietUninstallString") == 0) {
            CString program = UninstallCommandProgram(text);
            if (!SameFileName(UpToLast(program, '\\'), folder) || !IsSingleName(PathFileName(program)) ||
                text != QuietUninstallCommandText(program))
                return false;
        }
    }
    return true;
}

DWORD SavedUninstallEntry::Restore() const {
    ScopedRegKey key;
    if (!m_existed) {
        DeleteRegKey(HKEY_LOCAL_MACHINE, m_path);
        if (OpenRegKey(HKEY_LOCAL_MACHINE, m_path, KEY_READ, key))
            return ERROR_ACCESS_DENIED;
        ScopedRegKey list;
        if (OpenRegKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_READ, list))
            ::RegFlushKey(list);
        return ERROR_SUCCESS;
    }
    // An entry that the run never changed (or one locked against it) is left alone.
    if (SavedUninstallEntry now(m_path); now.m_existed && now.HasSameValues(*this))
        return ERROR_SUCCESS;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, m_path, KEY_ALL_ACCESS, key) && !CreateRegKey(HKEY_LOCAL_MACHINE, m_path, key))
        return ERROR_ACCESS_DENIED;
    // The saved values first, then those the saved entry lacks go: a cut in between leaves an
    // entry with its command, never one without.
    DWORD result = ERROR_SUCCESS;
    for (POSITION pos = m_values.GetHeadPosition(); pos;) {
        const Value& value = m_values.GetNext(pos);
        LONG error = ::RegSetValueExW(key, value.name, 0, value.type, value.data, value.size);
        if (error != ERROR_SUCCESS && result == ERROR_SUCCESS)
            result = static_cast<DWORD>(error);
    }
    // Names first, deletions after: no value goes while the key is being enumerated.
    CList<CString> names;  // UTF-16, kept as bytes
    wchar_t* name = new wchar_t[kMaxValueName];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = kMaxValueName;
        if (::RegEnumValueW(key, index, name, &nameLength, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        bool saved = false;
        for (POSITION pos = m_values.GetHeadPosition(); pos && !saved;)
            saved = lstrcmpiW(m_values.GetNext(pos).name, name) == 0;
        if (!saved)
            names.AddTail(CString(reinterpret_cast<const char*>(name), static_cast<int>((nameLength + 1) * sizeof(wchar_t))));
    }
    delete[] name;
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        LONG error = ::RegDeleteValueW(key, reinterpret_cast<const wchar_t*>(static_cast<const char*>(names.GetNext(pos))));
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && result == ERROR_SUCCESS)
            result = static_cast<DWORD>(error);
    }
    // On the disk before the journal that would restore it again goes.
    ::RegFlushKey(key);
    return result;
}
