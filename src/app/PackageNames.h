#pragma once
#include "../context/SetupContext.h"

// AppTitle and Vender name the default folder, the uninstall entry and the per-user key:
// each must be one plain name (Vender may be empty), and the folder and the key must fit
// the system's limits. Otherwise the package is broken and the program changes nothing.
bool HasUsableNames(const SetupContext& context);

// What makes HasUsableNames refuse, for the log and the checker.
struct NamesProblem {
    CString what;   // the key and what is wrong: "AppTitle holds '*', which Windows refuses in file names"
    CString value;  // the text it is about: the key's value, or the default folder
};
// The first problem of the names; false when they can be used.
bool FindNamesProblem(const SetupContext& context, NamesProblem& problem);
