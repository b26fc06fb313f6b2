#include "InstallScreen.h"
#include <shellapi.h>
#include <wchar.h>
#include "../app/RunReport.h"
#include "../app/TheSetupContext.h"
#include "../framework/AfxWinApp.h"
#include "../framework/AfxMessageBox.h"
#include "../res/resource.h"
#include "../util/log/RunLog.h"

// The string stringId with name (which the code page may not spell) for its "%s", on the heap.
static wchar_t* WithWideName(UINT stringId, const wchar_t* name) {
    wchar_t format[1024] = L"";
    int length = ::LoadStringW(AfxGetResourceHandle(), stringId, format, 1024);
    const wchar_t* at = length > 0 ? ::wcsstr(format, L"%s") : nullptr;
    size_t nameLength = ::wcslen(name);
    wchar_t* text = new wchar_t[length + nameLength + 1];
    if (at) {
        size_t before = at - format;
        ::wmemcpy(text, format, before);
        ::wmemcpy(text + before, name, nameLength);
        ::wcscpy(text + before + nameLength, at + 2);
    } else {
        ::wcscpy(text, format);
    }
    return text;
}

// A failure box: its text, then where the run's log lies (its path may hold any letter).
static void ShowFailure(const wchar_t* text) {
    const wchar_t* log = RunLogFilePath(RunLogProduct(TheSetupContext()));
    if (!*log) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    wchar_t* logLine = WithWideName(IDS_SEE_LOG, log);
    size_t length = ::wcslen(text);
    wchar_t* whole = new wchar_t[length + ::wcslen(logLine) + 3];
    ::wcscpy(whole, text);
    ::wcscpy(whole + length, length && text[length - 1] == L'\n' ? L"\n" : L"\n\n");
    ::wcscat(whole, logLine);
    AfxMessageBox(whole, MB_OK | MB_ICONEXCLAMATION);
    delete[] whole;
    delete[] logLine;
}

static void ShowFailure(const char* text) {
    int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    wchar_t* wide = new wchar_t[size > 0 ? size : 1];
    wide[0] = L'\0';
    if (size > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, size);
    ShowFailure(wide);
    delete[] wide;
}

// A message whose "%s" stands for a name the code page may not spell: loaded and shown wide.
static void ShowWithWideName(UINT stringId, const wchar_t* name) {
    wchar_t* text = WithWideName(stringId, name);
    ShowFailure(text);
    delete[] text;
}

void InstallScreen::ProgramCopyFailed(const char* sourcePart, DWORD error) {
    CString text;
    text.Format("%s\n\"%s\" (errcode:%d)", static_cast<const char*>(AfxLoadString(IDS_COPY_FAILED)), sourcePart,
                static_cast<int>(error));
    AfxMessageBox(text, MB_OK);
}

bool InstallScreen::RetryFilesInUse(const char* names) {
    CString text;
    text.Format(AfxLoadString(IDS_FILES_IN_USE), names);
    return AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY;
}

void InstallScreen::LinkStageFailed(const char* message) { AfxMessageBox(message, MB_OK); }

void InstallScreen::FolderNameUnusable(const char* folder) {
    CString text;
    text.Format(AfxLoadString(IDS_FOLDER_NAME_UNUSABLE), folder);
    ShowFailure(text);
}

void InstallScreen::InstallCompleted(const CompletionNotes& notes) {
    UINT message = notes.shortcutsMissing
                       ? (notes.restartNeeded ? IDS_SHORTCUTS_MISSING_RESTART : IDS_SHORTCUTS_MISSING)
                       : (notes.restartNeeded ? IDS_INSTALL_COMPLETE_RESTART : IDS_INSTALL_COMPLETE);
    CString text = AfxLoadString(message);
    if (notes.folderOpen)
        text += CString("\n\n") + AfxLoadString(IDS_FOLDER_OPEN_TO_ALL);
    AfxMessageBox(text, MB_SYSTEMMODAL | (notes.shortcutsMissing ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
}

// The system's own words for an error, on one line.
static CString ErrorText(DWORD error) {
    char* buffer = nullptr;
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    NULL, error, 0, reinterpret_cast<char*>(&buffer), 0, NULL);
    CString text = length ? CString(buffer) : CString();
    if (buffer)
        ::LocalFree(buffer);
    int end = text.GetLength();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' '))
        --end;
    return text.Left(end);
}

// A box with a line per file would outgrow the screen on a full disk: the first few tell.
static CString FailureLines(const CList<FileFailure>& failures) {
    CString lines;
    int shown = 0;
    for (POSITION pos = failures.GetHeadPosition(); pos && shown < kMaxNamesShown; ++shown) {
        const FileFailure& failure = failures.GetNext(pos);
        CString line;
        line.Format("\"%s\" (errcode:%d) %s\n", static_cast<const char*>(failure.name), static_cast<int>(failure.error),
                    static_cast<const char*>(ErrorText(failure.error)));
        lines += line;
    }
    if (failures.GetCount() > shown) {
        CString more;
        more.Format("... (+%d)\n", failures.GetCount() - shown);
        lines += more;
    }
    return lines;
}

void InstallScreen::InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) {
    CString text;
    if (notRestored.IsEmpty())
        text.Format(AfxLoadString(IDS_INSTALL_UNDONE), static_cast<const char*>(FailureLines(failures)));
    else
        text.Format(AfxLoadString(IDS_INSTALL_NOT_UNDONE), static_cast<const char*>(FailureLines(failures)),
                    static_cast<const char*>(FailureLines(notRestored)));
    ShowFailure(text);
}

void InstallScreen::RecoveryFailed(const CList<FileFailure>& notRestored) {
    CString text;
    text.Format(AfxLoadString(IDS_RECOVERY_FAILED), static_cast<const char*>(FailureLines(notRestored)));
    ShowFailure(text);
}

void InstallScreen::JournalNotOurs(const char* path) {
    CString text;
    text.Format(AfxLoadString(IDS_JOURNAL_NOT_OURS), path);
    ShowFailure(text);
}

// The Windows error a ShellExecuteA result of 32 or less stands for (the small ones are the same
// numbers).
static DWORD ShellExecuteError(INT_PTR result) {
    switch (result) {
    case 0:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_SHARE:
        return ERROR_SHARING_VIOLATION;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND:
        return ERROR_DLL_NOT_FOUND;
    default:
        return static_cast<DWORD>(result);
    }
}

void InstallScreen::Open(const char* path) {
    INT_PTR result = reinterpret_cast<INT_PTR>(::ShellExecuteA(NULL, "open", path, NULL, NULL, SW_SHOWNORMAL));
    if (result > 32)
        RunLogPath("opened: ", path);
    else
        RunLogFailure("not opened", path, ShellExecuteError(result));
}


void InstallScreen::FolderRefused(const wchar_t* typed, bool notMade) {
    ShowWithWideName(notMade ? IDS_FOLDER_NOT_MADE : IDS_FOLDER_NAME_UNUSABLE, typed);
}

void InstallScreen::OtherProgramInFolder(const char* folder, const char* other) {
    CString text;
    text.Format(AfxLoadString(IDS_OTHER_PROGRAM_IN_FOLDER), folder, other);
    ShowFailure(text);
}

void InstallScreen::SystemFolderRefused(const char* folder) {
    CString text;
    text.Format(AfxLoadString(IDS_SYSTEM_FOLDER_REFUSED), folder);
    ShowFailure(text);
}

bool InstallScreen::ConfirmDowngrade(const char* installedVersion, const char* packageVersion) {
    CString text;
    text.Format(AfxLoadString(IDS_CONFIRM_DOWNGRADE), installedVersion, packageVersion);
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
