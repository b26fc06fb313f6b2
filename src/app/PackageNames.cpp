#include "PackageNames.h"
#include "../util/text/SafePath.h"
#include "InstallFolder.h"

// The character at refused, as a reader of the log can see it.
static CString Spelled(const char* refused) {
    BYTE byte = static_cast<BYTE>(*refused);
    if (byte == '\t')
        return "a tab";
    CString text;
    if (byte < 0x20)
        text.Format("control character %u", byte);
    else
        text.Format("'%c'", *refused);
    return text;
}

// Why name cannot be a folder and key name of its own; empty when it can.
static CString NameProblem(const char* key, const char* name) {
    if (!name[0])
        return CString(key) + " is empty or missing";
    if (const char* refused = FindRefusedInName(name))
        return CString(key) + " holds " + Spelled(refused) + ", which Windows refuses in file names";
    if (!IsPlainName(name))
        return CString(key) + " is only dots and blanks";
    if (!IsRegistryKeyName(name))
        return CString(key) + " is longer than 255 characters";
    return CString();
}

bool FindNamesProblem(const SetupContext& context, NamesProblem& problem) {
    problem.what = NameProblem("AppTitle", context.AppTitle);
    problem.value = context.AppTitle;
    if (problem.what.IsEmpty() && !context.Vender.IsEmpty()) {
        problem.what = NameProblem("Vender", context.Vender);
        problem.value = context.Vender;
    }
    if (problem.what.IsEmpty()) {
        problem.value = DefaultInstallFolder(context);
        if (!FitsMaxPath(problem.value))
            problem.what = "the default folder is 260 characters or longer";
    }
    return !problem.what.IsEmpty();
}

bool HasUsableNames(const SetupContext& context) {
    NamesProblem problem;
    return !FindNamesProblem(context, problem);
}
