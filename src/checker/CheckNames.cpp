#include "CheckNames.h"
#include <stdlib.h>
#include <wchar.h>
#include "../app/Settings.h"
#include "../util/text/SafePath.h"

static void WideOf(const char* text, wchar_t* wide, int size) {
    int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, size);
    wide[length > 0 ? length - 1 : 0] = L'\0';
}

// An ANSI value read under codePage instead of the running one, when its letters change there.
static bool ReadsOtherwise(const char* value, UINT codePage, wchar_t* there, int size) {
    bool outsideAscii = false;
    for (const char* p = value; *p && !outsideAscii; ++p)
        outsideAscii = static_cast<BYTE>(*p) >= 0x80;
    if (!outsideAscii)
        return false;
    wchar_t here[1024];
    WideOf(value, here, 1024);
    int length = ::MultiByteToWideChar(codePage, 0, value, -1, there, size);
    there[length > 0 ? length - 1 : 0] = L'\0';
    return wcscmp(here, there) != 0;
}

static void CheckAnsiUnderOtherCodePage(const SetupContext& context, UINT codePage, CheckReport& report) {
    struct Value { CString key; CString text; };
    CList<Value> values;
    const struct { const char* key; const CString& text; } settings[] = {
        {"AppTitle", context.AppTitle}, {"Vender", context.Vender}, {"Product", context.Product},
        {"Client", context.Client},     {"MAPI", context.MAPI},     {"ProgId", context.ProgId},
    };
    for (const auto& setting : settings)
        values.AddTail(Value{setting.key, setting.text});
    int index = 0;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos; ++index)
        values.AddTail(Value{ListKey(kFilesKeyWord, index), context.FileList.GetNext(pos)});
    index = 0;
    for (POSITION pos = context.GroupList.GetHeadPosition(); pos; ++index)
        values.AddTail(Value{ListKey(kGroupKeyWord, index), context.GroupList.GetNext(pos)});
    for (POSITION pos = values.GetHeadPosition(); pos;) {
        const Value& value = values.GetNext(pos);
        wchar_t there[1024];
        if (!ReadsOtherwise(value.text, codePage, there, 1024))
            continue;
        wchar_t key[64], text[1400];
        WideOf(value.key, key, 64);
        _snwprintf(text, 1400,
                   L"%ls: an ANSI settings file is read in the machine's code page; under code page %u it reads "
                   L"\"%ls\"; save the settings file as UTF-8",
                   key, codePage, there);
        text[1399] = L'\0';
        report.ProblemWide(text);
    }
}

bool CheckEncoding(const SettingsFile& settings, const SetupContext& context, UINT codePage, CheckReport& report) {
    report.Write(CString("Encoding: ") + TextEncodingName(settings.Encoding()) + "\n");
    CString line;
    if (codePage == ::GetACP())
        line.Format("Code page: %u, this machine's (/cp:NNN checks for another)\n", codePage);
    else
        line.Format("Code page: %u (/cp:%u); this machine's is %u\n", codePage, codePage, ::GetACP());
    report.Write(line);
    if (!settings.IsUnicode() && codePage != ::GetACP())
        CheckAnsiUnderOtherCodePage(context, codePage, report);
    CList<UnspelledSetting> unspelled;
    FindUnspelledSettings(settings, context, codePage, unspelled);
    for (POSITION pos = unspelled.GetHeadPosition(); pos;) {
        const UnspelledSetting& found = unspelled.GetNext(pos);
        wchar_t key[64], text[512];
        WideOf(found.key, key, 64);
        _snwprintf(text, 512,
                   L"%ls holds letters that code page %u cannot spell: %ls; the setup program refuses the package "
                   L"and changes nothing (exit code 4)",
                   key, codePage, found.letters);
        text[511] = L'\0';
        report.ProblemWide(text);
    }
    // A wildcard or backslash is told by the shortcut checks; the other refused characters here.
    const char* refused = FindRefusedInName(context.Product);
    if (refused && IsSingleName(context.Product)) {
        CString text;
        text.Format("Product=%s holds '%c', which Windows refuses in file names: the Start-menu group and the "
                    "shortcuts named after it cannot be made",
                    static_cast<const char*>(context.Product), *refused);
        report.Problem(text);
    }
    return !unspelled.IsEmpty();
}
