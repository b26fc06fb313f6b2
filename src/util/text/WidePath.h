#pragma once
// A wide path of any length the system takes, for the walks that must reach names outside the
// code page and below folders whose paths pass MAX_PATH.
#include <windows.h>

class WidePath {
public:
    WidePath() : m_text(nullptr), m_length(0), m_capacity(0) {}
    ~WidePath() { delete[] m_text; }
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;

    // The full form of an ANSI path with the "\\?\" prefix that lifts MAX_PATH; false when it
    // has none.
    bool SetFull(const char* path);
    bool Set(const wchar_t* text, int length);
    // Appends a backslash and name; false, with nothing appended, when the path would grow
    // past the system's limit.
    bool Append(const wchar_t* name);
    void Truncate(int length);

    int Length() const { return m_length; }
    operator const wchar_t*() const { return m_text ? m_text : L""; }
    // This path is folder or lies inside it, letter case aside.
    bool IsAtOrBelow(const WidePath& folder) const;
    bool SameAs(const WidePath& other) const;

private:
    bool Reserve(int length);

    wchar_t* m_text;
    int m_length;
    int m_capacity;
};

// The path by which the system reaches what handle names, every link on the way followed. False
// where the system cannot say (before Windows Vista) or the call fails.
bool FinalPathOf(HANDLE handle, WidePath& path);
// True where the system tells final paths (Windows Vista and later).
bool CanTellFinalPaths();
