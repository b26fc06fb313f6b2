#pragma once
// The one process-wide record: the settings read at start-up and the run state. A plain
// record: the engines take it as an argument and know nothing of the application object.
#include <windows.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

struct SetupContext {
    SetupContext();

    // [Settings]
    CString AppTitle;
    CString Vender;
    CString Product;
    CString SendTo;
    CString Client;
    CString MAPI;
    // [Capabilities]
    CString Description;
    CString FileAssociations;
    CString UrlAssociations;
    CString ProgId;
    // [Files] and [Group]: "source>target" entries in key order
    CList<CString> FileList;
    int FileCount;
    CList<CString> GroupList;

    OSVERSIONINFOA OsVersion;
    CString ExePath;
    CString ExeFolder;  // ends with a backslash
    bool Silent;
    bool Uninstalled;
    // Whether an administrator-only source vouches for the names the uninstall uses outside the
    // folder (the install's store, or an entry naming the program): AppTitle, Vender, Product and
    // SendTo; Client, ProgId and UrlAssociations. Without it only what points into the folder goes.
    bool NamesVouched;
    bool ClassesVouched;
};
