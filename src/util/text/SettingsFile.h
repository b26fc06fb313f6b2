#pragma once
// The settings file as the program reads it, whatever its publisher's editor saved.
//
// A file with a UTF-16 or UTF-8 mark, or without one whose bytes are valid UTF-8 holding a byte
// outside ASCII, is read here, by the rules of the system's profile reader: sections and keys
// without regard to ASCII case, the first of a repeated section or key, blanks around names
// and values dropped, one pair of enclosing quotes taken off a value, at most 4095 bytes of it.
// The system cannot be left to decode such a file: Windows reads UTF-8 as the code page's bytes,
// its mark included, and Wine converts to the code page with best fit. Any other file is ANSI and
// stays with the system's profile reader, as it always was. The values are handed on in the code
// page; a value the code page cannot spell exactly is known by its letters (Unspelled).
#include "../../framework/AfxList.h"
#include "../../framework/AfxWinApp.h"
#include "TextEncoding.h"

class SettingsFile : public CProfileReader {
public:
    explicit SettingsFile(const char* path);
    ~SettingsFile() override;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    TextEncoding Encoding() const { return m_encoding; }
    bool IsUnicode() const { return m_encoding != kTextAnsi; }

    CString GetString(const char* section, const char* entry, const char* defaultText) const override;
    // Appends the list "<word>0", "<word>1", ... of section up to the first missing or empty key;
    // returns its length.
    int ReadList(const char* section, const char* word, CList<CString>& list) const;
    // The key names of section in the order of the file.
    void KeyNames(const char* section, CList<CString>& names) const;
    // A Unicode file's value of key as the program reads it, before the code page; false when
    // the key is missing or the file is ANSI.
    bool GetWide(const char* section, const char* key, const wchar_t*& value, int& length) const;
    // The letters of key's value that codePage cannot spell (letters holds size units); false
    // when it spells them all, and always for an ANSI file (its bytes are what is read).
    bool Unspelled(const char* section, const char* key, UINT codePage, wchar_t* letters, int size) const;

    struct Entry {
        const wchar_t* key;
        int keyLength;
        const wchar_t* value;  // NULL for a line without '='
        int valueLength;
    };
    struct Section {
        const wchar_t* name;
        int nameLength;
        int first;  // its entries: m_pEntries[first .. first + count), in the file's order
        int count;
        int* sorted;  // the same, by key and then position
    };

private:
    void Parse(wchar_t* text, int length);
    const Entry* Find(const char* section, const char* key) const;

    CString m_path;
    TextEncoding m_encoding;
    wchar_t* m_pText;
    Entry* m_pEntries;
    int m_nEntries;
    Section* m_pSections;
    int m_nSections;
};
