/*
 * Tells a settings file's encoding from its bytes, decodes Unicode bytes to UTF-16, and spells
 * UTF-16 in a code page without silent replacements. Detection and decoding share Utf8Sequence, so
 * what counts as valid UTF-8 is the same in both. DecodeUnicodeText relies on the encoding
 * DetectTextEncoding found, since it skips the mark without checking it again.
 */
#include "TextEncoding.h"
#include <string.h>

// The length of the valid UTF-8 sequence at p (at most end - p bytes) and its code point;
// 0 when it is not one: overlong forms, surrogates and code points past U+10FFFF are refused.
static int Utf8Sequence(const BYTE* p, const BYTE* end, DWORD& code) {
    BYTE lead = *p;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // A lead from 0x80 to 0xBF is a continuation byte and starts nothing, hence 0. The test of end
    // - p comes before any further byte is read.
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (!length || lead > 0xF4 || end - p < length)
        return 0;
    // The mask keeps the lead's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3 A9
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes: C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    static const DWORD least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

TextEncoding DetectTextEncoding(const BYTE* bytes, DWORD size) {
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return kTextUtf16Marked;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return kTextUtf8Marked;
    bool outsideAscii = false;
    const BYTE* end = bytes + size;
    for (const BYTE* p = bytes; p < end;) {
        DWORD code;
        int length = Utf8Sequence(p, end, code);
        // One bad sequence anywhere, even one cut off by the end of the file, makes the whole file
        // ANSI.
        if (!length)
            return kTextAnsi;
        outsideAscii = outsideAscii || length > 1;
        p += length;
    }
    return outsideAscii ? kTextUtf8 : kTextAnsi;
}

const char* TextEncodingName(TextEncoding encoding) {
    switch (encoding) {
    case kTextUtf8:
        return "UTF-8";
    case kTextUtf8Marked:
        return "UTF-8 with a mark";
    case kTextUtf16Marked:
        return "UTF-16 LE with a mark";
    case kTextAnsi:
        break;
    }
    return "ANSI";
}

int DecodeUnicodeText(const BYTE* bytes, DWORD size, TextEncoding encoding, wchar_t* text) {
    int count = 0;
    if (encoding == kTextUtf16Marked) {
        // Low byte first, starting after the two bytes of the mark. An odd last byte has no
        // partner and is dropped.
        for (DWORD i = 2; i + 1 < size; i += 2)
            text[count++] = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
        text[count] = L'\0';
        return count;
    }
    const BYTE* end = bytes + size;
    for (const BYTE* p = bytes + (encoding == kTextUtf8Marked ? 3 : 0); p < end;) {
        DWORD code = 0xFFFD;
        int length = Utf8Sequence(p, end, code);
        if (!length) {
            // Utf8Sequence may have changed code before refusing. Passing over just one byte lets
            // decoding resume at the next: C3 41 gives U+FFFD and then "A".
            code = 0xFFFD;
            length = 1;
        }
        p += length;
        if (code >= 0x10000) {
            // A surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00. Four bytes
            // become two units here, so the count of units never passes size.
            code -= 0x10000;
            text[count++] = static_cast<wchar_t>(0xD800 + (code >> 10));
            text[count++] = static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            text[count++] = static_cast<wchar_t>(code);
        }
    }
    text[count] = L'\0';
    return count;
}

bool SpellInCodePage(UINT codePage, const wchar_t* text, int length, CString& spelled) {
    spelled.Empty();
    if (length <= 0)
        return true;
    // UTF-8 spells everything and takes neither the flag nor the question.
    bool utf8 = codePage == CP_UTF8;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int size = ::WideCharToMultiByte(codePage, flags, text, length, NULL, 0, NULL, NULL);
    if (size <= 0)
        return false;
    BOOL lossy = FALSE;
    char* buffer = spelled.GetBuffer(size);
    int written = ::WideCharToMultiByte(codePage, flags, text, length, buffer, size, NULL, utf8 ? NULL : &lossy);
    // The call was given a length rather than -1, so it writes no terminator and the string must
    // be told where its text ends.
    spelled.ReleaseBuffer(written > 0 ? written : 0);
    return written > 0 && !lossy;
}

int UnspelledLetters(UINT codePage, const wchar_t* text, int length, wchar_t* letters, int size) {
    int count = 0;
    for (int i = 0; i < length;) {
        int units = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < length) ? 2 : 1;
        CString spelled;
        bool seen = false;
        // Searching the letters already collected keeps each one single and saves converting a
        // repeated letter again.
        for (int j = 0; j + units <= count && !seen; ++j)
            seen = memcmp(letters + j, text + i, units * sizeof(wchar_t)) == 0;
        if (!seen && !SpellInCodePage(codePage, text + i, units, spelled)) {
            // Stopping at equality leaves a unit for the terminator, and a pair that does not fit
            // whole is left out rather than split.
            if (count + units >= size)
                break;
            memcpy(letters + count, text + i, units * sizeof(wchar_t));
            count += units;
        }
        i += units;
    }
    if (size > 0)
        letters[count] = L'\0';
    return count;
}
