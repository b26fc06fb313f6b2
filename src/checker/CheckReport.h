#pragma once
// The checker's output: the plan line by line, notes, and problems that make the verdict.
// Written as the publisher will read it: to a console through WriteConsoleW, to a file or pipe
// as UTF-8 with a mark, so letters outside the console's or the terminal's code page come whole.
// ANSI texts are the program's (the code page's) and are converted on the way out.
#include <windows.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

class CheckReport {
public:
    explicit CheckReport(HANDLE out);
    ~CheckReport();
    CheckReport(const CheckReport&) = delete;
    CheckReport& operator=(const CheckReport&) = delete;

    void Heading(const char* text);
    void Line(const char* text);
    void LineWide(const wchar_t* text);
    // Worth knowing, but the install still does what the settings file asks.
    void Note(const char* text);
    // The install will not do what the settings file asks, or the uninstall will leave it behind.
    void Problem(const char* text);
    void ProblemWide(const wchar_t* text);
    // Lists the problems again; returns the checker's exit code (0 clean, 1 problems).
    int PrintVerdict();

    // Text as it goes out, for the few lines written before the report starts.
    void Write(const char* ansi);
    void WriteWide(const wchar_t* text, int length = -1);

private:
    HANDLE m_out;
    bool m_console;
    bool m_marked;
    int m_nProblems;
    wchar_t* m_pProblems;  // each problem, ended by '\n'
    int m_nProblemsLength;
};

// An ANSI text of the program as wide text; the caller frees it.
wchar_t* WideOfAnsi(const char* text);
