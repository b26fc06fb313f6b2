/*
 * Stops a run whose settings hold letters the system's code page cannot spell, and tells which
 * ones. The first such setting is logged, then shown in a box unless the run is silent. Log and
 * box both take the letters as wide text, since a narrow string would lose the very letters to be
 * shown.
 */
#include "UnspelledSettings.h"
#include <wchar.h>
#include "../framework/AfxMessageBox.h"
#include "../framework/AfxWinApp.h"
#include "../res/resource.h"
#include "../util/log/RunLog.h"
#include "Settings.h"

// The string resource with its two "%s" and its "%u" filled in, in order.
static void FormatBox(const wchar_t* format, const wchar_t* key, UINT codePage, const wchar_t* letters,
                      wchar_t* text, int size) {
    wchar_t number[16];
    _snwprintf(number, 16, L"%u", codePage);
    // _snwprintf writes no terminator when the text fills the buffer.
    number[15] = L'\0';
    const wchar_t* fills[] = {key, number, letters};
    int fill = 0, length = 0;
    for (const wchar_t* p = format; *p && length < size - 1; ++p) {
        // Placeholders are filled by position, whichever of the two kinds they are; a fourth would
        // be copied as it stands. With size 1024 the text is cut at 1023 characters, leaving room
        // for the terminator.
        if (p[0] == L'%' && (p[1] == L's' || p[1] == L'u') && fill < 3) {
            for (const wchar_t* q = fills[fill++]; *q && length < size - 1; ++q)
                text[length++] = *q;
            ++p;
            continue;
        }
        text[length++] = *p;
    }
    text[length] = L'\0';
}

bool RefuseUnspelledSettings(const SetupContext& context, bool silent) {
    UnspelledSetting found;
    if (!FindUnspelledSetting(context, found))
        return false;
    UINT codePage = ::GetACP();
    CString label;
    label.Format("broken package: %s holds letters code page %u cannot spell: ", static_cast<const char*>(found.key),
                 codePage);
    RunLogWide(label, found.letters);
    if (silent)
        return true;
    wchar_t format[512] = L"";
    ::LoadStringW(AfxGetResourceHandle(), IDS_SETTING_NOT_SPELLED, format, 512);
    wchar_t key[64];
    ::MultiByteToWideChar(CP_ACP, 0, found.key, -1, key, 64);
    wchar_t text[1024];
    FormatBox(format, key, codePage, found.letters, text, 1024);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return true;
}
