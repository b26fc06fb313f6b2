#include "InstallStore.h"
#include "../util/system/Registry.h"
#include "../util/text/FileNameCompare.h"
#include "../util/text/SafePath.h"

static const char kStoreRoot[] = "SOFTWARE\\SetupInstalls";
static const char kRunKey[] = "Run";
static const char kEarlierKey[] = "Earlier";
static const char kLocationValue[] = "InstallLocation";
static const char kFolderValue[] = "Folder";
static const char kPlanValue[] = "Plan";
static const char kTailValue[] = "Tail";
static const char kWrittenValue[] = "Written";
static const char kCommittedValue[] = "Committed";

namespace {

struct NameValue {
    const char* value;
    CString OutsideNames::*member;
};

const NameValue kNameValues[] = {
    {"Vender", &OutsideNames::Vender},   {"Product", &OutsideNames::Product},
    {"SendTo", &OutsideNames::SendTo},   {"Client", &OutsideNames::Client},
    {"ProgId", &OutsideNames::ProgId},   {"UrlAssociations", &OutsideNames::UrlAssociations},
};

LONG SetString(HKEY key, const char* name, const char* text) {
    return ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1);
}

LONG SetFlag(HKEY key, const char* name) {
    DWORD one = 1;
    return ::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
}

bool QueryFlag(HKEY key, const char* name) {
    DWORD value = 0, type = 0, size = sizeof(value);
    return ::RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD && value == 1;
}

LONG WriteNames(HKEY key, const OutsideNames& names) {
    for (const NameValue& name : kNameValues) {
        LONG result = SetString(key, name.value, names.*name.member);
        if (result != ERROR_SUCCESS)
            return result;
    }
    return ERROR_SUCCESS;
}

// A text value of any length (a settings file's names may be long).
bool QueryText(HKEY key, const char* name, CString& text) {
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, name, NULL, &type, NULL, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    char* buffer = text.GetBuffer(static_cast<int>(size) + 1);
    LONG result = ::RegQueryValueExA(key, name, NULL, NULL, reinterpret_cast<BYTE*>(buffer), &size);
    buffer[result == ERROR_SUCCESS ? size : 0] = '\0';
    text.ReleaseBuffer();
    return result == ERROR_SUCCESS;
}

bool ReadNames(HKEY key, const char* appTitle, OutsideNames& names) {
    names.AppTitle = appTitle;
    for (const NameValue& name : kNameValues)
        if (!QueryText(key, name.value, names.*name.member))
            return false;
    return true;
}

// The store's folder value names folder.
bool NamesFolder(HKEY key, const char* value, const char* folder) {
    CString stored;
    return QueryRegString(key, value, stored) && !stored.IsEmpty() && SameFileName(stored, folder);
}

}  // namespace

void TakeOutsideNames(const SetupContext& context, OutsideNames& names) {
    names.AppTitle = context.AppTitle;
    names.Vender = context.Vender;
    names.Product = context.Product;
    names.SendTo = context.SendTo;
    names.Client = context.Client;
    names.ProgId = context.ProgId;
    names.UrlAssociations = context.UrlAssociations;
}

void GiveOutsideNames(const OutsideNames& names, SetupContext& context) {
    context.AppTitle = names.AppTitle;
    context.Vender = names.Vender;
    context.Product = names.Product;
    context.SendTo = names.SendTo;
    context.Client = names.Client;
    context.ProgId = names.ProgId;
    context.UrlAssociations = names.UrlAssociations;
}

bool SameOutsideNames(const OutsideNames& a, const OutsideNames& b) {
    if (a.AppTitle != b.AppTitle)
        return false;
    for (const NameValue& name : kNameValues)
        if (a.*name.member != b.*name.member)
            return false;
    return true;
}

// The stores' key goes with the last store (a key that holds others is never deleted).
static void RemoveEmptyRoot() {
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kStoreRoot);
    ScopedRegKey software;
    if (OpenRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_READ, software))
        ::RegFlushKey(software);
}

CString InstallStore::KeyPath() const { return CString(kStoreRoot) + "\\" + m_appTitle; }

bool InstallStore::FindFor(const char* folder) {
    ScopedRegKey root;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kStoreRoot, KEY_READ, root))
        return false;
    CList<CString> titles;
    CollectSubkeyNames(root, titles);
    // An open run's folder first: it is the one a journal there belongs to.
    for (int pass = 0; pass < 2; ++pass) {
        for (POSITION pos = titles.GetHeadPosition(); pos;) {
            const CString& title = titles.GetNext(pos);
            ScopedRegKey key;
            if (!IsRegistryKeyName(title) || !OpenRegKey(root, pass ? title : title + "\\" + kRunKey, KEY_READ, key))
                continue;
            if (NamesFolder(key, pass ? kLocationValue : kFolderValue, folder)) {
                m_appTitle = title;
                return true;
            }
        }
    }
    return false;
}

bool InstallStore::ReadInstall(const char* folder, OutsideNames& names) const {
    ScopedRegKey key;
    return !m_appTitle.IsEmpty() && OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath(), KEY_READ, key) &&
           NamesFolder(key, kLocationValue, folder) && ReadNames(key, m_appTitle, names);
}

bool InstallStore::ReadRun(const char* folder, StoredRun& run) const {
    ScopedRegKey key;
    if (m_appTitle.IsEmpty() || !OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath() + "\\" + kRunKey, KEY_READ, key) ||
        !NamesFolder(key, kFolderValue, folder) || !QueryRegString(key, kPlanValue, run.planDigest) ||
        !ReadNames(key, m_appTitle, run.names))
        return false;
    QueryRegString(key, kFolderValue, run.folder);
    run.written = QueryFlag(key, kWrittenValue);
    run.committed = QueryFlag(key, kCommittedValue);
    if (!run.committed || !QueryRegString(key, kTailValue, run.tailDigest))
        run.tailDigest.Empty();
    return true;
}

DWORD InstallStore::BeginRun(const char* folder, const OutsideNames& names, const char* planDigest) {
    m_appTitle = names.AppTitle;
    if (!IsRegistryKeyName(m_appTitle))
        return ERROR_INVALID_NAME;
    ScopedRegKey key, run;
    if (!CreateRegKey(HKEY_LOCAL_MACHINE, KeyPath(), key))
        return ERROR_ACCESS_DENIED;
    // A run left by a cut before its journal went is over: this one starts afresh.
    ::RegDeleteKeyA(key, kRunKey);
    if (!CreateRegKey(key, kRunKey, run))
        return ERROR_ACCESS_DENIED;
    LONG result = SetString(run, kFolderValue, folder);
    if (result == ERROR_SUCCESS)
        result = SetString(run, kPlanValue, planDigest);
    if (result == ERROR_SUCCESS)
        result = WriteNames(run, names);
    if (result == ERROR_SUCCESS)
        result = ::RegFlushKey(run);
    return static_cast<DWORD>(result);
}

DWORD InstallStore::MarkWritten() {
    ScopedRegKey run;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath() + "\\" + kRunKey, KEY_ALL_ACCESS, run))
        return ERROR_FILE_NOT_FOUND;
    LONG result = SetFlag(run, kWrittenValue);
    if (result == ERROR_SUCCESS)
        result = ::RegFlushKey(run);
    return static_cast<DWORD>(result);
}

DWORD InstallStore::MarkCommitted(const char* tailDigest) {
    ScopedRegKey key, run;
    StoredRun open;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath(), KEY_ALL_ACCESS, key) ||
        !OpenRegKey(key, kRunKey, KEY_ALL_ACCESS, run) || !QueryRegString(run, kFolderValue, open.folder) ||
        !ReadNames(run, m_appTitle, open.names))
        return ERROR_FILE_NOT_FOUND;
    LONG result = SetString(run, kTailValue, tailDigest);
    if (result == ERROR_SUCCESS)
        result = SetFlag(run, kCommittedValue);
    if (result == ERROR_SUCCESS)
        result = ::RegFlushKey(run);
    // An earlier install of other names in this folder: its names are kept until what only
    // they name outside the folder is gone (the next steps remove it).
    OutsideNames earlier;
    if (result == ERROR_SUCCESS && NamesFolder(key, kLocationValue, open.folder) &&
        ReadNames(key, m_appTitle, earlier) && !SameOutsideNames(earlier, open.names)) {
        ScopedRegKey kept;
        if (!OpenRegKey(key, kEarlierKey, KEY_READ, kept) && CreateRegKey(key, kEarlierKey, kept))
            result = WriteNames(kept, earlier);
    }
    // From here on the run's names are the install's: its last steps write under them.
    if (result == ERROR_SUCCESS)
        result = WriteNames(key, open.names);
    if (result == ERROR_SUCCESS)
        result = SetString(key, kLocationValue, open.folder);
    if (result == ERROR_SUCCESS)
        result = ::RegFlushKey(key);
    return static_cast<DWORD>(result);
}

void InstallStore::EndRun() {
    ScopedRegKey key;
    if (m_appTitle.IsEmpty() || !OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath(), KEY_ALL_ACCESS, key))
        return;
    ::RegDeleteKeyA(key, kRunKey);
    ::RegFlushKey(key);
}

void InstallStore::TakeBackRun() {
    EndRun();
    ScopedRegKey key;
    if (m_appTitle.IsEmpty() || !OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath(), KEY_READ, key))
        return;
    CString location;
    bool installed = QueryRegString(key, kLocationValue, location) && !location.IsEmpty();
    key.Close();
    if (!installed) {
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, KeyPath());
        RemoveEmptyRoot();
    }
}

void InstallStore::RemoveInstall(const char* folder) {
    ScopedRegKey key;
    if (m_appTitle.IsEmpty() || !OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath(), KEY_ALL_ACCESS, key) ||
        !NamesFolder(key, kLocationValue, folder))
        return;
    ::RegDeleteKeyA(key, kRunKey);
    ::RegDeleteKeyA(key, kEarlierKey);
    key.Close();
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, KeyPath());
    RemoveEmptyRoot();
}

bool InstallStore::ReadEarlier(const char* folder, OutsideNames& names) const {
    ScopedRegKey key, earlier;
    return !m_appTitle.IsEmpty() && OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath(), KEY_READ, key) &&
           NamesFolder(key, kLocationValue, folder) && OpenRegKey(key, kEarlierKey, KEY_READ, earlier) &&
           ReadNames(earlier, m_appTitle, names);
}

void InstallStore::ForgetEarlier() {
    ScopedRegKey key;
    if (m_appTitle.IsEmpty() || !OpenRegKey(HKEY_LOCAL_MACHINE, KeyPath(), KEY_ALL_ACCESS, key))
        return;
    ::RegDeleteKeyA(key, kEarlierKey);
    ::RegFlushKey(key);
}
