#include "ShellLink.h"
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include "../framework/AfxMessageBox.h"
#include "../util/SafePath.h"

HRESULT CreateShellLink(SetupContext& context, const char* targetPath, const char* linkPath, const char* description) {
    // Paths beyond MAX_PATH are refused rather than cut or handed to the shell.
    if (!FitsMaxPath(targetPath) || !FitsMaxPath(linkPath)) {
        AfxMessageBox("Save failed!", MB_OK);
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
    if (!context.ComInitialized) {
        // S_FALSE: COM was already initialised on this thread, which serves as well.
        HRESULT result = ::CoInitialize(NULL);
        if (FAILED(result))
            return result;
        context.ComInitialized = true;
    }
    IShellLinkA* link = NULL;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                        reinterpret_cast<void**>(&link));
    if (FAILED(result))
        return result;
    IPersistFile* file = NULL;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(result)) {
        link->Release();
        return result;
    }
    if (FAILED(link->SetPath(targetPath)))
        AfxMessageBox("SetPath failed!", MB_OK);
    if (FAILED(link->SetDescription(description)))
        AfxMessageBox("SetDescription failed!", MB_OK);

    // A path that does not fit MAX_PATH is refused rather than saved under a cut name.
    WCHAR widePath[MAX_PATH];
    if (::MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, MAX_PATH) == 0)
        result = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    else
        result = file->Save(widePath, TRUE);
    if (FAILED(result))
        AfxMessageBox("Save failed!", MB_OK);
    file->Release();
    link->Release();
    return result;
}
