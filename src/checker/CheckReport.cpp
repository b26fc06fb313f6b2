#include "CheckReport.h"
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

wchar_t* WideOfAnsi(const char* text) {
    int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    wchar_t* wide = static_cast<wchar_t*>(calloc(size > 0 ? size : 1, sizeof(wchar_t)));
    if (wide && size > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, size);
    return wide;
}

CheckReport::CheckReport(HANDLE out)
    : m_out(out), m_console(false), m_marked(false), m_nProblems(0), m_pProblems(nullptr), m_nProblemsLength(0) {
    // A console takes wide text whole; anything else (a file, a pipe) gets UTF-8.
    DWORD mode;
    m_console = ::GetFileType(out) == FILE_TYPE_CHAR && ::GetConsoleMode(out, &mode);
}

CheckReport::~CheckReport() { free(m_pProblems); }

void CheckReport::WriteWide(const wchar_t* text, int length) {
    if (length < 0)
        length = static_cast<int>(wcslen(text));
    DWORD written = 0;
    if (m_console) {
        ::WriteConsoleW(m_out, text, length, &written, NULL);
        return;
    }
    if (!m_marked) {
        m_marked = true;
        ::WriteFile(m_out, "\xEF\xBB\xBF", 3, &written, NULL);
    }
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, NULL, 0, NULL, NULL);
    if (size <= 0)
        return;
    char* bytes = static_cast<char*>(malloc(size));
    if (!bytes)
        return;
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, size, NULL, NULL);
    ::WriteFile(m_out, bytes, size, &written, NULL);
    free(bytes);
}

void CheckReport::Write(const char* ansi) {
    wchar_t* wide = WideOfAnsi(ansi);
    if (wide)
        WriteWide(wide);
    free(wide);
}

void CheckReport::Heading(const char* text) {
    Write("\n");
    Write(text);
    Write("\n");
}

void CheckReport::Line(const char* text) {
    Write("  ");
    Write(text);
    Write("\n");
}

void CheckReport::LineWide(const wchar_t* text) {
    WriteWide(L"  ");
    WriteWide(text);
    WriteWide(L"\n");
}

void CheckReport::Note(const char* text) {
    Write("  note: ");
    Write(text);
    Write("\n");
}

void CheckReport::Problem(const char* text) {
    wchar_t* wide = WideOfAnsi(text);
    if (wide)
        ProblemWide(wide);
    free(wide);
}

void CheckReport::ProblemWide(const wchar_t* text) {
    WriteWide(L"  PROBLEM: ");
    WriteWide(text);
    WriteWide(L"\n");
    ++m_nProblems;
    int length = static_cast<int>(wcslen(text));
    wchar_t* grown = static_cast<wchar_t*>(realloc(m_pProblems, (m_nProblemsLength + length + 2) * sizeof(wchar_t)));
    if (!grown)
        return;
    m_pProblems = grown;
    memcpy(m_pProblems + m_nProblemsLength, text, length * sizeof(wchar_t));
    m_nProblemsLength += length;
    m_pProblems[m_nProblemsLength++] = L'\n';
}

int CheckReport::PrintVerdict() {
    if (!m_nProblems) {
        WriteWide(L"\nVerdict: no problems found.\n");
        return 0;
    }
    wchar_t count[64];
    _snwprintf(count, 64, L"\nVerdict: %d problem(s):\n", m_nProblems);
    count[63] = L'\0';
    WriteWide(count);
    for (int start = 0; start < m_nProblemsLength;) {
        int end = start;
        while (m_pProblems[end] != L'\n')
            ++end;
        WriteWide(L"- ");
        WriteWide(m_pProblems + start, end + 1 - start);
        start = end + 1;
    }
    return 1;
}
