#include "ProfileSection.h"
#include "../folder/FileSystem.h"
#include <stdlib.h>
#include <string.h>
#include <windows.h>

const char kFilesSection[] = "Files";
const char kFilesKeyWord[] = "File";
const char kGroupSection[] = "Group";
const char kGroupKeyWord[] = "Item";

static char FoldAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

static int CompareKeys(const char* a, int aLength, const char* b, int bLength) {
    for (int i = 0; i < aLength && i < bLength; ++i) {
        unsigned char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength - bLength;
}

static int CompareLines(const void* a, const void* b) {
    const ProfileSection::Line* x = static_cast<const ProfileSection::Line*>(a);
    const ProfileSection::Line* y = static_cast<const ProfileSection::Line*>(b);
    int byKey = CompareKeys(x->key, x->keyLength, y->key, y->keyLength);
    if (byKey)
        return byKey;
    return x->key < y->key ? -1 : (x->key > y->key ? 1 : 0);  // a repeated key: the first one first
}

// A section is never longer than its file, so one call reads even a long [Files] list; a size
// too small (a file the system maps elsewhere) only costs more calls.
static DWORD FirstBufferSize(const char* file) {
    const DWORD least = 65536, most = 64 << 20;
    ULONGLONG size = FileSize(file);
    return size < least || size > most ? least : static_cast<DWORD>(size) + 2;
}

ProfileSection::ProfileSection(const char* file, const char* section)
    : m_pBuffer(nullptr), m_pLines(nullptr), m_nLines(0) {
    if (!file)
        file = "";
    DWORD length = 0;
    for (DWORD size = FirstBufferSize(file);; size *= 2) {
        char* buffer = static_cast<char*>(realloc(m_pBuffer, size));
        if (!buffer)
            return;
        m_pBuffer = buffer;
        length = ::GetPrivateProfileSectionA(section, m_pBuffer, size, file);
        if (length < size - 2)
            break;  // it fitted
    }
    // The text ends where the returned length says: a file that does not exist reads as empty,
    // whatever the call left in the buffer.
    m_pBuffer[length] = m_pBuffer[length + 1] = '\0';
    int count = 0;
    for (const char* line = m_pBuffer; *line; line += strlen(line) + 1)
        ++count;
    m_pLines = static_cast<Line*>(malloc(sizeof(Line) * (count ? count : 1)));
    if (!m_pLines)
        return;
    for (const char* line = m_pBuffer; *line; line += strlen(line) + 1) {
        const char* equals = strchr(line, '=');
        if (equals)
            m_pLines[m_nLines++] = Line{line, static_cast<int>(equals - line), equals + 1};
    }
    qsort(m_pLines, m_nLines, sizeof(Line), CompareLines);
}

ProfileSection::~ProfileSection() {
    free(m_pLines);
    free(m_pBuffer);
}

CString ProfileSection::Get(const char* key) const {
    int keyLength = static_cast<int>(strlen(key));
    // The first line whose key is not below key.
    int low = 0, high = m_nLines;
    while (low < high) {
        int middle = (low + high) / 2;
        if (CompareKeys(m_pLines[middle].key, m_pLines[middle].keyLength, key, keyLength) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_nLines || CompareKeys(m_pLines[low].key, m_pLines[low].keyLength, key, keyLength) != 0)
        return CString();
    // As the profile reader gives a value: one pair of enclosing quotes removed, at most 4095 characters.
    const char* value = m_pLines[low].value;
    size_t length = strlen(value);
    if (length > 1 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0]) {
        ++value;
        length -= 2;
    }
    return CString(value, static_cast<int>(length < 4095 ? length : 4095));
}

void FormatListKey(char* key, const char* word, int index) {
    ::lstrcpynA(key, word, 21);  // at most 20 characters of the word
    _itoa(index, key + lstrlenA(key), 10);
}

CString ListKey(const char* word, int index) {
    char key[kListKeySize];
    FormatListKey(key, word, index);
    return key;
}

int ReadProfileList(const char* file, const char* section, const char* word, CList<CString>& list) {
    ProfileSection values(file, section);
    char key[kListKeySize];
    int count = 0;
    for (;;) {
        FormatListKey(key, word, count);
        CString value = values.Get(key);
        if (value.IsEmpty())
            return count;
        list.AddTail(value);
        ++count;
    }
}
