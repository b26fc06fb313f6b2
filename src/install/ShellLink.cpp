#include "ShellLink.h"
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include "../util/log/RunLog.h"
#include "../util/text/SafePath.h"
#include "../util/system/Scoped.h"

// The log names the shortcut that failed and why; a Win32 error inside an HRESULT as itself.
static void LogLinkFailure(const char* linkPath, HRESULT result) {
    DWORD error = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result);
    RunLogFailure("shortcut not written", linkPath, error);
}

HRESULT CreateShellLink(LinkSession& session, InstallObserver& observer, const char* targetPath, const char* linkPath,
                        const char* description) {
    // Paths beyond MAX_PATH are refused rather than cut or handed to the shell.
    if (!FitsMaxPath(targetPath) || !FitsMaxPath(linkPath)) {
        LogLinkFailure(linkPath, HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
        observer.LinkStageFailed("Save failed!");
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
    if (!session.ComInitialized) {
        // S_FALSE: COM was already initialised on this thread, which serves as well.
        HRESULT result = ::CoInitialize(NULL);
        if (FAILED(result))
            return result;
        session.ComInitialized = true;
    }
    ScopedComPtr<IShellLinkA> link;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.Receive());
    if (FAILED(result))
        return result;
    // Declared after the link: released before it.
    ScopedComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.Receive());
    if (FAILED(result))
        return result;
    if (FAILED(link->SetPath(targetPath)))
        observer.LinkStageFailed("SetPath failed!");
    if (FAILED(link->SetDescription(description)))
        observer.LinkStageFailed("SetDescription failed!");

    // A path that does not fit MAX_PATH is refused rather than saved under a cut name.
    WCHAR widePath[MAX_PATH];
    if (::MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, MAX_PATH) == 0)
        result = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    else
        result = file->Save(widePath, TRUE);
    if (FAILED(result)) {
        LogLinkFailure(linkPath, result);
        observer.LinkStageFailed("Save failed!");
    }
    return result;
}
