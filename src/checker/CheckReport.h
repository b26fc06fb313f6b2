#pragma once
// The checker's output: the plan line by line, notes, and problems that make the verdict.
#include <stdio.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

class CheckReport {
public:
    explicit CheckReport(FILE* out) : m_out(out) {}
    CheckReport(const CheckReport&) = delete;
    CheckReport& operator=(const CheckReport&) = delete;

    void Heading(const char* text);
    void Line(const char* text);
    // Worth knowing, but the install still does what the settings file asks.
    void Note(const char* text);
    // The install will not do what the settings file asks, or the uninstall will leave it behind.
    void Problem(const char* text);
    // Lists the problems again; returns the checker's exit code (0 clean, 1 problems).
    int PrintVerdict();

private:
    FILE* m_out;
    CList<CString> m_problems;
};
