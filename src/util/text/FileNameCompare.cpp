#include "FileNameCompare.h"
#include <stdlib.h>
#include <string.h>
#include "Text.h"

typedef int(WINAPI* OrdinalFunction)(LPCWSTR, int, LPCWSTR, int, BOOL);

static OrdinalFunction SystemOrdinal() {
    // Windows XP has no such call; the program runs there too.
    static OrdinalFunction ordinal = reinterpret_cast<OrdinalFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "CompareStringOrdinal")));
    return ordinal;
}

bool HasSystemOrdinal() { return SystemOrdinal() != nullptr; }

static int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Folds a chunk at a time: the upper-case table maps each unit to one unit.
static int CompareUpperCased(const wchar_t* a, int aLength, const wchar_t* b, int bLength) {
    const int kChunk = 64;
    wchar_t upperA[kChunk], upperB[kChunk];
    int common = aLength < bLength ? aLength : bLength;
    for (int at = 0; at < common; at += kChunk) {
        int count = common - at < kChunk ? common - at : kChunk;
        if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, a + at, count, upperA, kChunk) != count)
            memcpy(upperA, a + at, count * sizeof(wchar_t));
        if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, b + at, count, upperB, kChunk) != count)
            memcpy(upperB, b + at, count * sizeof(wchar_t));
        for (int i = 0; i < count; ++i)
            if (upperA[i] != upperB[i])
                return upperA[i] < upperB[i] ? -1 : 1;
    }
    return Sign(aLength - bLength);
}

int CompareWideFileNames(const wchar_t* a, int aLength, const wchar_t* b, int bLength, NameFolding folding) {
    if (aLength < 0)
        aLength = lstrlenW(a);
    if (bLength < 0)
        bLength = lstrlenW(b);
    if (folding == kSystemOrdinal && SystemOrdinal()) {
        int result = SystemOrdinal()(a, aLength, b, bLength, TRUE);
        if (result)
            return result - CSTR_EQUAL;
    }
    return CompareUpperCased(a, aLength, b, bLength);
}

int CompareWideFileNames(const wchar_t* a, int aLength, const wchar_t* b, int bLength) {
    return CompareWideFileNames(a, aLength, b, bLength, kSystemOrdinal);
}

namespace {

// Per byte, where the byte is one character that is one wide unit: its place in the order of
// those units, folded (equal places for the letters of one name); 0 for the end of a name. -1
// for a lead byte, or a byte that is no such unit: the wide forms decide from there.
struct ByteOrder {
    short rank[256];
};

struct UnitOfByte {
    wchar_t unit;
    BYTE byte;
};

int CompareUnits(const void* a, const void* b) {
    return CompareWideFileNames(&static_cast<const UnitOfByte*>(a)->unit, 1, &static_cast<const UnitOfByte*>(b)->unit, 1);
}

void BuildByteOrder(ByteOrder& order) {
    UnitOfByte units[256];
    int count = 0;
    order.rank[0] = 0;
    for (int value = 1; value < 256; ++value) {
        order.rank[value] = -1;
        BYTE byte = static_cast<BYTE>(value);
        if (byte >= 0x80 && ::IsDBCSLeadByte(byte))
            continue;
        char text = static_cast<char>(byte);
        wchar_t wide[2] = {0, 0};
        if (::MultiByteToWideChar(CP_ACP, 0, &text, 1, wide, 2) == 1 && wide[0])
            units[count++] = UnitOfByte{wide[0], byte};
    }
    qsort(units, count, sizeof(UnitOfByte), CompareUnits);
    short rank = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 0 || CompareUnits(&units[i - 1], &units[i]) != 0)
            ++rank;
        order.rank[units[i].byte] = rank;
    }
}

const short* ByteRanks() {
    static ByteOrder order;
    static bool built = false;
    if (!built) {
        BuildByteOrder(order);
        built = true;
    }
    return order.rank;
}

// The wide form of length bytes of text (-1: to its end), in buffer or, when longer, on the heap.
class WideForm {
public:
    WideForm(const char* text, int length) : m_text(m_buffer), m_length(0) {
        if (length < 0)
            length = static_cast<int>(strlen(text));
        if (length == 0)
            return;
        m_length = ::MultiByteToWideChar(CP_ACP, 0, text, length, m_buffer, kBuffer);
        if (m_length == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            int size = ::MultiByteToWideChar(CP_ACP, 0, text, length, NULL, 0);
            m_text = new wchar_t[size > 0 ? size : 1];
            m_length = ::MultiByteToWideChar(CP_ACP, 0, text, length, m_text, size);
        }
    }
    ~WideForm() {
        if (m_text != m_buffer)
            delete[] m_text;
    }
    WideForm(const WideForm&) = delete;
    WideForm& operator=(const WideForm&) = delete;
    const wchar_t* Text() const { return m_text; }
    int Length() const { return m_length; }

private:
    static const int kBuffer = 2 * MAX_PATH;
    wchar_t m_buffer[kBuffer];
    wchar_t* m_text;
    int m_length;
};

}  // namespace

int CompareFileNames(const char* a, int aLength, const char* b, int bLength) {
    const short* rank = ByteRanks();
    for (int i = 0;; ++i) {
        int first = i == aLength ? 0 : rank[static_cast<BYTE>(a[i])];
        int second = i == bLength ? 0 : rank[static_cast<BYTE>(b[i])];
        if (first < 0 || second < 0) {
            // Both began with the same units, character for character: the rest decides.
            WideForm restA(a + i, aLength < 0 ? -1 : aLength - i), restB(b + i, bLength < 0 ? -1 : bLength - i);
            return CompareWideFileNames(restA.Text(), restA.Length(), restB.Text(), restB.Length());
        }
        if (first != second)
            return first < second ? -1 : 1;
        if (first == 0)
            return 0;
    }
}

int CompareFileNames(const char* a, const char* b) { return CompareFileNames(a, -1, b, -1); }

// The byte at offset in text begins a character (or is its end).
static bool IsCharacterBoundary(const char* text, size_t offset) {
    const char* p = text;
    while (*p && static_cast<size_t>(p - text) < offset)
        p = NextChar(p);
    return static_cast<size_t>(p - text) == offset;
}

bool StartsWithFileName(const char* path, const char* prefix) {
    size_t length = strlen(prefix);
    // Paths built from the folder's own text settle it without folding.
    if (strncmp(path, prefix, length) == 0)
        return true;
    return IsCharacterBoundary(path, length) &&
           CompareFileNames(path, static_cast<int>(length), prefix, static_cast<int>(length)) == 0;
}

bool EndsWithFileName(const char* name, const char* suffix) {
    size_t length = strlen(name), suffixLength = strlen(suffix);
    return length >= suffixLength && IsCharacterBoundary(name, length - suffixLength) &&
           CompareFileNames(name + length - suffixLength, suffix) == 0;
}
