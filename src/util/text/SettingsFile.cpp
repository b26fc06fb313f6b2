#include "SettingsFile.h"
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>
#include "ProfileSection.h"

static const DWORD kLongestFile = 64 << 20;
static const int kLongestValue = 4095;

// What the profile reader takes for a blank: the C library's, and ^Z (DOS's end of file).
static bool IsBlank(wchar_t ch) { return ch == 0x1A || iswspace(ch); }

static wchar_t FoldAscii(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch - L'A' + L'a') : ch; }

static int CompareNames(const wchar_t* a, int aLength, const wchar_t* b, int bLength) {
    for (int i = 0; i < aLength && i < bLength; ++i) {
        wchar_t x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength - bLength;
}

// A name the program asks for (ASCII in practice) in the file's units.
static int WideName(const char* name, wchar_t* wide, int size) {
    int length = ::MultiByteToWideChar(CP_ACP, 0, name, -1, wide, size);
    return length > 0 ? length - 1 : 0;
}

static BYTE* ReadWholeFile(const char* path, DWORD& size) {
    size = 0;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER length;
    BYTE* bytes = nullptr;
    if (::GetFileSizeEx(file, &length) && length.QuadPart <= kLongestFile) {
        bytes = static_cast<BYTE*>(malloc(static_cast<size_t>(length.QuadPart) + 1));
        DWORD read = 0;
        if (bytes && ::ReadFile(file, bytes, static_cast<DWORD>(length.QuadPart), &read, NULL)) {
            size = read;
        } else {
            free(bytes);
            bytes = nullptr;
        }
    }
    ::CloseHandle(file);
    return bytes;
}

SettingsFile::SettingsFile(const char* path)
    : m_path(path), m_encoding(kTextAnsi), m_pText(nullptr), m_pEntries(nullptr), m_nEntries(0),
      m_pSections(nullptr), m_nSections(0) {
    DWORD size = 0;
    BYTE* bytes = ReadWholeFile(path, size);
    if (!bytes)
        return;
    m_encoding = DetectTextEncoding(bytes, size);
    if (m_encoding != kTextAnsi) {
        m_pText = static_cast<wchar_t*>(malloc((static_cast<size_t>(size) + 1) * sizeof(wchar_t)));
        if (m_pText)
            Parse(m_pText, DecodeUnicodeText(bytes, size, m_encoding, m_pText));
    }
    free(bytes);
}

SettingsFile::~SettingsFile() {
    if (m_nSections)
        free(m_pSections[0].sorted);
    free(m_pSections);
    free(m_pEntries);
    free(m_pText);
}

static const SettingsFile::Entry* s_pSorting;

static int CompareSorted(const void* a, const void* b) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    const SettingsFile::Entry& first = s_pSorting[x];
    const SettingsFile::Entry& second = s_pSorting[y];
    int byKey = CompareNames(first.key, first.keyLength, second.key, second.keyLength);
    return byKey ? byKey : x - y;  // a repeated key: the first one first
}

// Line by line as the profile reader takes it: a line ends at '\n' (or at '\r' in a file that
// has no '\n'), blanks around it go, "[name]" to its last ']' opens a section, and anything
// else is a key with the value after its first '='.
void SettingsFile::Parse(wchar_t* text, int length) {
    int lines = 1;
    for (int i = 0; i < length; ++i)
        lines += text[i] == L'\n' || text[i] == L'\r';
    m_pEntries = static_cast<Entry*>(malloc(sizeof(Entry) * lines));
    m_pSections = static_cast<Section*>(malloc(sizeof(Section) * (lines + 1)));
    int* sorted = static_cast<int*>(malloc(sizeof(int) * lines));
    if (!m_pEntries || !m_pSections || !sorted) {
        free(sorted);
        return;
    }
    wchar_t lineEnd = wcschr(text, L'\n') ? L'\n' : L'\r';
    // Lines before the first section belong to a section without a name.
    m_pSections[0] = Section{L"", 0, 0, 0, sorted};
    m_nSections = 1;
    wchar_t* end = text + length;
    for (wchar_t* line = text; line < end;) {
        wchar_t* stop = line;
        while (stop < end && *stop != lineEnd)
            ++stop;
        wchar_t* next = stop < end ? stop + 1 : end;
        while (line < stop && IsBlank(*line))
            ++line;
        while (stop > line && IsBlank(stop[-1]))
            --stop;
        if (line < stop && *line == L'[') {
            wchar_t* close = stop - 1;
            while (close > line && *close != L']')
                --close;
            if (close > line) {
                *close = L'\0';
                m_pSections[m_nSections++] = Section{line + 1, static_cast<int>(close - line - 1), m_nEntries, 0,
                                                     sorted + m_nEntries};
                line = next;
                continue;
            }
        }
        if (line < stop) {
            Entry entry = {line, static_cast<int>(stop - line), nullptr, 0};
            wchar_t* equals = wmemchr(line, L'=', stop - line);
            if (equals) {
                wchar_t* nameEnd = equals;
                while (nameEnd > line && IsBlank(nameEnd[-1]))
                    --nameEnd;
                wchar_t* value = equals + 1;
                while (value < stop && IsBlank(*value))
                    ++value;
                entry.keyLength = static_cast<int>(nameEnd - line);
                entry.value = value;
                entry.valueLength = static_cast<int>(stop - value);
            }
            m_pEntries[m_nEntries++] = entry;
            ++m_pSections[m_nSections - 1].count;
        }
        line = next;
    }
    s_pSorting = m_pEntries;
    for (int s = 0; s < m_nSections; ++s) {
        Section& section = m_pSections[s];
        for (int i = 0; i < section.count; ++i)
            section.sorted[i] = section.first + i;
        qsort(section.sorted, section.count, sizeof(int), CompareSorted);
    }
}

const SettingsFile::Entry* SettingsFile::Find(const char* sectionName, const char* key) const {
    wchar_t name[256], wideKey[256];
    int nameLength = WideName(sectionName, name, 256), keyLength = WideName(key, wideKey, 256);
    for (int s = 0; s < m_nSections; ++s) {
        const Section& section = m_pSections[s];
        if (CompareNames(section.name, section.nameLength, name, nameLength) != 0)
            continue;
        // Only the first section of the name is looked at, as the profile reader does.
        int low = 0, high = section.count;
        while (low < high) {
            int middle = (low + high) / 2;
            const Entry& entry = m_pEntries[section.sorted[middle]];
            if (CompareNames(entry.key, entry.keyLength, wideKey, keyLength) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == section.count)
            return nullptr;
        const Entry& entry = m_pEntries[section.sorted[low]];
        return CompareNames(entry.key, entry.keyLength, wideKey, keyLength) == 0 ? &entry : nullptr;
    }
    return nullptr;
}

bool SettingsFile::GetWide(const char* section, const char* key, const wchar_t*& value, int& length) const {
    const Entry* entry = Find(section, key);
    if (!entry || !entry->value)
        return false;
    value = entry->value;
    length = entry->valueLength;
    if (length > 1 && (value[0] == L'"' || value[0] == L'\'') && value[length - 1] == value[0]) {
        ++value;
        length -= 2;
    }
    return true;
}

// The first kLongestValue bytes of text, never half a double-byte character.
static CString CutToLongestValue(const CString& text) {
    if (text.GetLength() <= kLongestValue)
        return text;
    const char* start = text;
    const char* p = start;
    while (*p) {
        const char* next = ::CharNextA(p);
        if (next - start > kLongestValue)
            break;
        p = next;
    }
    return CString(start, static_cast<int>(p - start));
}

CString SettingsFile::GetString(const char* section, const char* entry, const char* defaultText) const {
    if (!IsUnicode()) {
        CString value;
        char* buffer = value.GetBuffer(kLongestValue);
        DWORD length = ::GetPrivateProfileStringA(section, entry, defaultText, buffer, kLongestValue + 1, m_path);
        value.ReleaseBuffer(length <= kLongestValue ? static_cast<int>(length) : kLongestValue);
        return value;
    }
    const wchar_t* value;
    int length;
    if (!GetWide(section, entry, value, length))
        return defaultText;
    CString spelled;
    SpellInCodePage(CP_ACP, value, length, spelled);
    return CutToLongestValue(spelled);
}

int SettingsFile::ReadList(const char* section, const char* word, CList<CString>& list) const {
    if (!IsUnicode())
        return ReadProfileList(m_path, section, word, list);
    char key[kListKeySize];
    int count = 0;
    for (;;) {
        FormatListKey(key, word, count);
        CString value = GetString(section, key, "");
        if (value.IsEmpty())
            return count;
        list.AddTail(value);
        ++count;
    }
}

void SettingsFile::KeyNames(const char* sectionName, CList<CString>& names) const {
    if (!IsUnicode()) {
        for (DWORD size = 4096;; size *= 2) {
            char* buffer = static_cast<char*>(malloc(size));
            if (!buffer)
                return;
            DWORD length = ::GetPrivateProfileStringA(sectionName, NULL, "", buffer, size, m_path);
            if (length < size - 2) {
                buffer[length] = buffer[length + 1] = '\0';  // a missing file reads as no names
                for (const char* name = buffer; *name; name += lstrlenA(name) + 1)
                    names.AddTail(name);
                free(buffer);
                return;
            }
            free(buffer);
        }
    }
    wchar_t name[256];
    int nameLength = WideName(sectionName, name, 256);
    for (int s = 0; s < m_nSections; ++s) {
        const Section& section = m_pSections[s];
        if (CompareNames(section.name, section.nameLength, name, nameLength) != 0)
            continue;
        for (int i = 0; i < section.count; ++i) {
            const Entry& entry = m_pEntries[section.first + i];
            CString spelled;
            SpellInCodePage(CP_ACP, entry.key, entry.keyLength, spelled);
            names.AddTail(spelled);
        }
        return;
    }
}

bool SettingsFile::Unspelled(const char* section, const char* key, UINT codePage, wchar_t* letters, int size) const {
    const wchar_t* value;
    int length;
    if (!IsUnicode() || !GetWide(section, key, value, length))
        return false;
    return UnspelledLetters(codePage, value, length, letters, size) > 0;
}
