#pragma once
// What an install did outside its folder, kept where only administrators may write:
// HKEY_LOCAL_MACHINE\SOFTWARE\SetupInstalls\<AppTitle>.
//
// The install folder may be one that standard users can change (a folder outside Program Files,
// a volume without permissions), so nothing that lies in it (the settings file, the record, the
// journal) may choose what the elevated program changes outside it. The install writes here
// the folder and every name it uses outside it; the uninstall takes those names from here, not
// from the files beside it. While a run is open its subkey "Run" holds the run's folder and
// names and the digest of the journal's plan as the run wrote it (and, once the run is
// committed, of what it appended), so that a later start acts on a journal only when it is byte
// for byte the one an administrator's run left.
#include <windows.h>
#include "../context/SetupContext.h"
#include "../framework/AfxString.h"

// The names a run uses outside its folder: the entry's key, the per-user key, the shortcuts,
// the Start-menu group, the mail client and the URL classes.
struct OutsideNames {
    CString AppTitle;
    CString Vender;
    CString Product;
    CString SendTo;
    CString Client;
    CString ProgId;
    CString UrlAssociations;
};

void TakeOutsideNames(const SetupContext& context, OutsideNames& names);
void GiveOutsideNames(const OutsideNames& names, SetupContext& context);
bool SameOutsideNames(const OutsideNames& a, const OutsideNames& b);

// The open run as the store holds it.
struct StoredRun {
    CString folder;
    CString planDigest;
    CString tailDigest;
    bool written;    // the journal's plan reached the disk whole
    bool committed;  // the run is complete: the journal's appended lines are tailDigest's
    OutsideNames names;
};

class InstallStore {
public:
    InstallStore() {}
    // The store of appTitle's install, wherever it is.
    explicit InstallStore(const char* appTitle) : m_appTitle(appTitle) {}

    // Finds the store whose install, or whose open run, lies in folder (ending with a
    // backslash); false when none does.
    bool FindFor(const char* folder);
    const CString& AppTitle() const { return m_appTitle; }

    // The names of the committed install in folder; false when the store holds no install there.
    bool ReadInstall(const char* folder, OutsideNames& names) const;
    // The run open in folder; false when there is none.
    bool ReadRun(const char* folder, StoredRun& run) const;

    // A run begins in folder with names; its journal's plan has planDigest. On the disk before
    // the journal is written; ERROR_SUCCESS or the registry's error.
    DWORD BeginRun(const char* folder, const OutsideNames& names, const char* planDigest);
    DWORD MarkWritten();
    // The run is complete; what it appended to its journal has tailDigest. Its folder and names
    // become the install's.
    DWORD MarkCommitted(const char* tailDigest);
    // The run's journal is gone: the run is over.
    void EndRun();
    // The run was taken back: a first install leaves no store behind.
    void TakeBackRun();
    // The uninstall of the install in folder: the store goes, when it is that folder's.
    void RemoveInstall(const char* folder);
    // The names an earlier install in folder used outside it where a later one (committed since)
    // uses others: what the later one no longer names is to go. False when there are none.
    bool ReadEarlier(const char* folder, OutsideNames& names) const;
    // Those names are gone.
    void ForgetEarlier();

private:
    CString KeyPath() const;
    CString m_appTitle;
};
