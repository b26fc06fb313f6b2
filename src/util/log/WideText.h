#pragma once
// A wide text on the heap, for the log's lines and names: the log never cuts a path or a
// command line.
#include <windows.h>

class WideText {
public:
    WideText() : m_text(nullptr), m_length(0) { Append(L""); }
    explicit WideText(const char* ansi) : WideText() { AppendAnsi(ansi); }
    ~WideText() { delete[] m_text; }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;

    const wchar_t* Get() const { return m_text; }
    int Length() const { return m_length; }
    void Append(const wchar_t* text) { AppendCount(text, ::lstrlenW(text)); }
    void AppendCount(const wchar_t* text, int count) {
        wchar_t* joined = new wchar_t[m_length + count + 1];
        if (m_length)
            ::CopyMemory(joined, m_text, m_length * sizeof(wchar_t));
        ::CopyMemory(joined + m_length, text, count * sizeof(wchar_t));
        m_length += count;
        joined[m_length] = L'\0';
        delete[] m_text;
        m_text = joined;
    }
    void AppendAnsi(const char* ansi) {
        int size = ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, NULL, 0);
        if (size <= 1)
            return;
        wchar_t* wide = new wchar_t[size];
        ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, size);
        AppendCount(wide, size - 1);
        delete[] wide;
    }

private:
    wchar_t* m_text;
    int m_length;
};
