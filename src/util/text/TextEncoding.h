#pragma once
// The encodings a publisher's editor saves a settings file in, and text between Unicode and a
// code page without the system's silent replacements.
#include <windows.h>
#include "../../framework/AfxString.h"

enum TextEncoding {
    kTextAnsi,         // no mark, and not UTF-8 with a letter outside ASCII: the code page's bytes
    kTextUtf8,         // no mark, valid UTF-8 with at least one byte outside ASCII (Notepad's default)
    kTextUtf8Marked,   // EF BB BF
    kTextUtf16Marked,  // FF FE: "Unicode" in Notepad's list
};

TextEncoding DetectTextEncoding(const BYTE* bytes, DWORD size);
// "UTF-8", "UTF-8 with a mark", "UTF-16 LE with a mark", "ANSI".
const char* TextEncodingName(TextEncoding encoding);

// Decodes the bytes of a Unicode file after its mark into text, which holds at least size + 1
// units; returns the number of units (a broken UTF-8 sequence gives U+FFFD).
int DecodeUnicodeText(const BYTE* bytes, DWORD size, TextEncoding encoding, wchar_t* text);

// text in codePage exactly: false when a letter has no spelling there. Best fit ("e" for "é",
// "s" for "ß") is never asked for: it would name another file, key or folder.
bool SpellInCodePage(UINT codePage, const wchar_t* text, int length, CString& spelled);
// The letters of text that codePage cannot spell, each once, in order, at most size - 1 of them
// (surrogate pairs whole); returns how many units were written.
int UnspelledLetters(UINT codePage, const wchar_t* text, int length, wchar_t* letters, int size);
