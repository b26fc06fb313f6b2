/*
 * Holds a growable wide path and compares such paths, so that a walk can go down and come back up
 * in one buffer. SetFull or Set fills it, Append goes down a name, and Truncate returns to a
 * length noted before. Reserve does all the growing and refuses lengths past kLongestPath before
 * anything changes, so a failed Set or Append leaves the old path in place. m_length leaves the
 * terminator out, while m_capacity counts it.
 */
#include "WidePath.h"
#include <string.h>
#include "FileNameCompare.h"

// The longest path the wide calls take, "\\?\" prefix included.
static const int kLongestPath = 32767;

bool WidePath::Reserve(int length) {
    if (length > kLongestPath)
        return false;
    // Strictly less, because the terminator needs a unit too: length 260 does not fit a capacity
    // of 260, which doubles to 520.
    if (length < m_capacity)
        return true;
    int capacity = m_capacity ? m_capacity : MAX_PATH;
    while (capacity <= length)
        capacity *= 2;
    wchar_t* text = new wchar_t[capacity];
    if (m_text)
        memcpy(text, m_text, (m_length + 1) * sizeof(wchar_t));
    else
        text[0] = L'\0';
    delete[] m_text;
    m_text = text;
    m_capacity = capacity;
    return true;
}

// The text must not lie in this object's own buffer, which Reserve may free before the copy.
bool WidePath::Set(const wchar_t* text, int length) {
    if (!Reserve(length))
        return false;
    memcpy(m_text, text, length * sizeof(wchar_t));
    m_text[length] = L'\0';
    m_length = length;
    return true;
}

bool WidePath::SetFull(const char* path) {
    int size = ::MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
    // The size counts the terminator, so 1 means an empty path and 0 a failed conversion.
    if (size <= 1)
        return false;
    wchar_t* wide = new wchar_t[size];
    ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, size);
    // 4 for "\\?\", 8 for "\\?\UNC\" in place of the two leading backslashes.
    const int kPrefix = 8;
    // The full path is written 8 units in, so that either prefix can be put in front of it without
    // moving it.
    wchar_t* full = new wchar_t[kLongestPath + 1];
    DWORD length = ::GetFullPathNameW(wide, kLongestPath + 1 - kPrefix, full + kPrefix, NULL);
    delete[] wide;
    bool fits = length > 0 && length < static_cast<DWORD>(kLongestPath + 1 - kPrefix);
    if (fits) {
        const wchar_t* body = full + kPrefix;
        if (body[0] == L'\\' && body[1] == L'\\' && (body[2] == L'?' || body[2] == L'.')) {
            fits = Set(body, length);  // already a device path
        } else if (body[0] == L'\\' && body[1] == L'\\') {
            // These 7 units fill places 2 to 8, the "C" falling on the first of the two leading
            // backslashes; the second stays as the separator. "\\srv\d" of 7 units becomes
            // "\\?\UNC\srv\d" of 13.
            memcpy(full + 2, L"\\\\?\\UNC", 7 * sizeof(wchar_t));  // \\server\share -> \\?\UNC\server\share
            fits = Set(full + 2, length + 6);
        } else {
            memcpy(full + 4, L"\\\\?\\", 4 * sizeof(wchar_t));
            fits = Set(full + 4, length + 4);
        }
    }
    // The trimming after this spares a backslash that follows a colon: "\\?\C:\" names the root
    // folder, while "\\?\C:" would name the volume.
    delete[] full;
    // "\\?\" takes the path as it is: the backslashes a folder text ends with must go.
    while (fits && m_length > 7 && m_text[m_length - 1] == L'\\' && m_text[m_length - 2] != L':')
        m_text[--m_length] = L'\0';
    return fits;
}

bool WidePath::Append(const wchar_t* name) {
    int nameLength = lstrlenW(name);
    bool separator = m_length > 0 && m_text[m_length - 1] != L'\\';
    int length = m_length + (separator ? 1 : 0) + nameLength;
    if (!Reserve(length))
        return false;
    if (separator)
        m_text[m_length++] = L'\\';
    // Copies the name's terminator along with it, so the path ends properly without another write.
    memcpy(m_text + m_length, name, (nameLength + 1) * sizeof(wchar_t));
    m_length = length;
    return true;
}

void WidePath::Truncate(int length) {
    // Can only shorten: a length at or past the end changes nothing. The buffer is kept for the
    // next Append.
    if (m_text && length < m_length) {
        m_length = length;
        m_text[length] = L'\0';
    }
}

static bool EqualNoCase(const wchar_t* a, const wchar_t* b, int length) {
    return CompareWideFileNames(a, length, b, length) == 0;
}

bool WidePath::SameAs(const WidePath& other) const {
    return m_length == other.m_length && EqualNoCase(*this, other, m_length);
}

bool WidePath::IsAtOrBelow(const WidePath& folder) const {
    int length = folder.m_length;
    if (length == 0 || m_length < length || !EqualNoCase(*this, folder, length))
        return false;
    // An equal beginning is not enough: "C:\ab" is not below "C:\a", as the next unit is "b". A
    // folder that itself ends with a backslash, such as a drive's root, has already matched up to
    // a boundary.
    return m_length == length || m_text[length] == L'\\' || folder.m_text[length - 1] == L'\\';
}

typedef DWORD(WINAPI* FinalPathFunction)(HANDLE, LPWSTR, DWORD, DWORD);

// Windows XP has no such call; the program runs there too.
static FinalPathFunction FinalPathCall() {
    // Looked up by name at run time, since a direct import would keep the program from starting
    // where the call is missing. The static keeps the answer, null included, for later calls.
    static FinalPathFunction call = reinterpret_cast<FinalPathFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
    return call;
}

bool CanTellFinalPaths() { return FinalPathCall() != nullptr; }

bool FinalPathOf(HANDLE handle, WidePath& path) {
    FinalPathFunction finalPath = FinalPathCall();
    if (!finalPath)
        return false;
    // The common path fits on the stack: the uninstall asks once a file.
    const DWORD kShort = 2 * MAX_PATH;
    wchar_t shortBuffer[kShort];
    // Flags of 0 ask for the normalized path with a drive letter and the "\\?\" prefix, the form
    // SetFull gives a local path, so the two can be compared.
    DWORD length = finalPath(handle, shortBuffer, kShort, 0);
    if (length > 0 && length < kShort)
        return path.Set(shortBuffer, static_cast<int>(length));
    // Reached when the path is too long for the stack buffer and also when the first call failed;
    // a second failure gives 0 again and leaves path as it was.
    wchar_t* buffer = new wchar_t[kLongestPath + 1];
    length = finalPath(handle, buffer, kLongestPath + 1, 0);
    bool known = length > 0 && length <= static_cast<DWORD>(kLongestPath) && path.Set(buffer, length);
    delete[] buffer;
    return known;
}
