#include "AfxString.h"
#include <mbstring.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char s_emptyText[1] = "";

CString::CString() : m_pszData(s_emptyText), m_nLength(0), m_nCapacity(0) {}

CString::CString(const char* text) : CString() { Assign(text, text ? lstrlenA(text) : 0); }

CString::CString(const char* text, int length) : CString() { Assign(text, length); }

CString::CString(const CString& other) : CString() { Assign(other.m_pszData, other.m_nLength); }

CString::~CString() {
    if (m_nCapacity)
        free(m_pszData);
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_pszData, other.m_nLength);
    return *this;
}

CString& CString::operator=(const char* text) {
    if (text != m_pszData)
        Assign(text, text ? lstrlenA(text) : 0);
    return *this;
}

void CString::Empty() { Assign("", 0); }

void CString::Reserve(int capacity) {
    if (capacity <= m_nCapacity)
        return;
    int grown = m_nCapacity * 2 > capacity ? m_nCapacity * 2 : capacity;
    char* data = static_cast<char*>(m_nCapacity ? realloc(m_pszData, grown + 1) : malloc(grown + 1));
    if (!data)
        return;  // out of memory: keep the old text
    if (!m_nCapacity)
        data[0] = '\0';
    m_pszData = data;
    m_nCapacity = grown;
}

void CString::Assign(const char* text, int length) {
    m_nLength = 0;
    if (m_nCapacity)
        m_pszData[0] = '\0';
    Append(text, length);
}

void CString::Append(const char* text, int length) {
    if (length <= 0)
        return;
    // The source may live inside this string's own buffer.
    if (text >= m_pszData && text <= m_pszData + m_nLength && m_nCapacity) {
        CString copy(text, length);
        Append(copy.m_pszData, copy.m_nLength);
        return;
    }
    Reserve(m_nLength + length);
    if (m_nCapacity < m_nLength + length)
        return;
    memcpy(m_pszData + m_nLength, text, length);
    m_nLength += length;
    m_pszData[m_nLength] = '\0';
}

CString& CString::operator+=(const CString& other) {
    Append(other.m_pszData, other.m_nLength);
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text)
        Append(text, lstrlenA(text));
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, const char* b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char* a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b) {
    CString result(a);
    result += b;
    return result;
}

bool CString::operator==(const char* text) const { return strcmp(m_pszData, text ? text : "") == 0; }

int CString::CompareNoCase(const char* text) const {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(m_pszData),
                    reinterpret_cast<const unsigned char*>(text ? text : ""));
}

CString CString::Left(int count) const {
    if (count < 0)
        count = 0;
    return CString(m_pszData, count < m_nLength ? count : m_nLength);
}

CString CString::Mid(int first) const {
    if (first >= m_nLength)
        return CString();
    if (first < 0)
        first = 0;
    return CString(m_pszData + first, m_nLength - first);
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int needed = _vscprintf(format, args);
    va_end(args);
    if (needed < 0) {
        Empty();
        return;
    }
    char* buffer = GetBuffer(needed);
    va_start(args, format);
    _vsnprintf(buffer, needed + 1, format, args);
    va_end(args);
    ReleaseBuffer(needed);
}

char* CString::GetBuffer(int minLength) {
    if (minLength < m_nLength)
        minLength = m_nLength;
    Reserve(minLength < 1 ? 1 : minLength);
    return m_pszData;
}

void CString::ReleaseBuffer(int newLength) {
    if (!m_nCapacity)
        return;
    if (newLength < 0)
        newLength = lstrlenA(m_pszData);
    if (newLength > m_nCapacity)
        newLength = m_nCapacity;
    m_nLength = newLength;
    m_pszData[m_nLength] = '\0';
}
