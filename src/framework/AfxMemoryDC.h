#pragma once
// A memory device context compatible with another, with one bitmap selected while it lives.
#include <windows.h>

class CMemoryDC {
public:
    CMemoryDC(HDC compatible, HBITMAP bitmap)
        : m_hDC(::CreateCompatibleDC(compatible)), m_hOld(::SelectObject(m_hDC, bitmap)) {}
    ~CMemoryDC() {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
