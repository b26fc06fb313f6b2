#include "CheckReport.h"

void CheckReport::Heading(const char* text) { fprintf(m_out, "\n%s\n", text); }

void CheckReport::Line(const char* text) { fprintf(m_out, "  %s\n", text); }

void CheckReport::Note(const char* text) { fprintf(m_out, "  note: %s\n", text); }

void CheckReport::Problem(const char* text) {
    fprintf(m_out, "  PROBLEM: %s\n", text);
    m_problems.AddTail(text);
}

int CheckReport::PrintVerdict() {
    if (m_problems.IsEmpty()) {
        fprintf(m_out, "\nVerdict: no problems found.\n");
        return 0;
    }
    fprintf(m_out, "\nVerdict: %d problem(s):\n", m_problems.GetCount());
    for (POSITION pos = m_problems.GetHeadPosition(); pos;)
        fprintf(m_out, "- %s\n", static_cast<const char*>(m_problems.GetNext(pos)));
    return 1;
}
