#pragma once
// CString: a byte string in the system's ANSI code page.
#include <windows.h>

class CString {
public:
    CString();
    CString(const char* text);
    CString(const char* text, int length);
    CString(const CString& other);
    ~CString();
    CString& operator=(const CString& other);
    CString& operator=(const char* text);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    void Empty();
    operator const char*() const { return m_pszData; }
    char operator[](int index) const { return m_pszData[index]; }

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);

    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    // Case-insensitive comparison that treats double-byte characters as one unit.
    int CompareNoCase(const char* text) const;

    CString Left(int count) const;
    CString Mid(int first) const;
    void Format(const char* format, ...);

    // Direct access for Win32 calls that fill a buffer; ReleaseBuffer(-1) measures it.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    void Assign(const char* text, int length);
    void Append(const char* text, int length);
    void Reserve(int capacity);

    char* m_pszData;
    int m_nLength;
    int m_nCapacity;
};
