#include "FolderPermissions.h"
#include <aclapi.h>
#include "../../framework/AfxString.h"
#include "../system/Scoped.h"

namespace {

// Rights that change a file or folder, what it holds, or who may.
const ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                  DELETE | FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                  GENERIC_ALL | MAXIMUM_ALLOWED;
// Read and execute (0x1200a9), as Program Files gives Users.
const ACCESS_MASK kReadAndExecute = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
const BYTE kInheritedByAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

// A SID built from its numbers (string SIDs would need more of advapi32 than Windows XP has
// for nothing), freed at the end of the scope.
class BuiltSid {
public:
    BuiltSid(BYTE authority, BYTE count, DWORD r0, DWORD r1 = 0, DWORD r2 = 0, DWORD r3 = 0, DWORD r4 = 0,
             DWORD r5 = 0)
        : m_sid(NULL) {
        SID_IDENTIFIER_AUTHORITY id = {{0, 0, 0, 0, 0, authority}};
        if (!::AllocateAndInitializeSid(&id, count, r0, r1, r2, r3, r4, r5, 0, 0, &m_sid))
            m_sid = NULL;
    }
    ~BuiltSid() {
        if (m_sid)
            ::FreeSid(m_sid);
    }
    BuiltSid(const BuiltSid&) = delete;
    BuiltSid& operator=(const BuiltSid&) = delete;
    PSID Get() const { return m_sid; }
    bool Is(PSID sid) const { return m_sid && sid && ::EqualSid(m_sid, sid); }

private:
    PSID m_sid;
};

const BYTE kNtAuthority = 5;        // S-1-5
const BYTE kCreatorAuthority = 3;   // S-1-3
const BYTE kPackageAuthority = 15;  // S-1-15

struct Sids {
    BuiltSid system{kNtAuthority, 1, SECURITY_LOCAL_SYSTEM_RID};
    BuiltSid administrators{kNtAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS};
    BuiltSid users{kNtAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS};
    BuiltSid trustedInstaller{kNtAuthority, 6, 80, 956008885, 3418522649u, 1831038044, 1853292631, 2271478464u};
    BuiltSid creatorOwner{kCreatorAuthority, 1, 0};
    BuiltSid appPackages{kPackageAuthority, 2, 2, 1};  // ALL APPLICATION PACKAGES

    bool Trusted(PSID sid) const { return system.Is(sid) || administrators.Is(sid) || trustedInstaller.Is(sid); }
};

bool GrantsChange(const Sids& sids, const ACE_HEADER* header) {
    switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
        // Both have the mask and the SID at the same places.
        const ACCESS_ALLOWED_ACE* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
        if (!(ace->Mask & kChangeRights))
            return false;
        PSID sid = const_cast<DWORD*>(&ace->SidStart);
        if (sids.Trusted(sid))
            return false;
        return !(sids.creatorOwner.Is(sid) && (header->AceFlags & INHERIT_ONLY_ACE));
    }
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
        // Files carry none; where one is, whom it names is not looked for.
        return (reinterpret_cast<const ACCESS_ALLOWED_OBJECT_ACE*>(header)->Mask & kChangeRights) != 0;
    default:
        return false;  // denials and audits give nobody anything
    }
}

// The folder without its trailing backslash, as the security calls take it.
CString WithoutBackslash(const char* folder) {
    CString path(folder);
    int length = path.GetLength();
    if (length > 0 && path[length - 1] == '\\')
        path = path.Left(length - 1);
    return path;
}

typedef BOOL(WINAPI* VolumeByHandle)(HANDLE, LPWSTR, DWORD, LPDWORD, LPDWORD, LPDWORD, LPWSTR, DWORD);

// Whether the volume that really holds the folder keeps permissions. Asked of the open folder
// where Windows can (Vista and later: a folder reached through a mount point or a junction lies
// on the volume it leads to), else of the root its path names. A volume that does not answer is
// taken to keep them: setting them then says what is wrong.
bool KeepsPermissions(HANDLE folder, const char* root) {
    DWORD flags = 0;
    VolumeByHandle byHandle = reinterpret_cast<VolumeByHandle>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetVolumeInformationByHandleW")));
    if (byHandle && byHandle(folder, NULL, 0, NULL, NULL, &flags, NULL, 0))
        return (flags & FILE_PERSISTENT_ACLS) != 0;
    if (::GetVolumeInformationA(root, NULL, 0, NULL, NULL, &flags, NULL, 0))
        return (flags & FILE_PERSISTENT_ACLS) != 0;
    return true;
}

bool IsOpenNow(const char* path) {
    PSID owner = NULL;
    PACL dacl = NULL;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    DWORD error = ::GetNamedSecurityInfoA(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                          &owner, NULL, &dacl, NULL, &descriptor);
    if (error != ERROR_SUCCESS)
        return true;  // unread: set, and a failure then tells why
    bool open = OpenToStandardUsers(owner, dacl);
    ::LocalFree(descriptor);
    return open;
}

// Sets the protected DACL; SetNamedSecurityInfo also passes the new entries on to what the
// folder already holds.
DWORD SetProtectedDacl(const Sids& sids, const char* path, bool withAppPackages) {
    PSID granted[] = {sids.system.Get(), sids.administrators.Get(), sids.users.Get(),
                      withAppPackages ? sids.appPackages.Get() : NULL};
    ACCESS_MASK rights[] = {FILE_ALL_ACCESS, FILE_ALL_ACCESS, kReadAndExecute, kReadAndExecute};
    DWORD size = sizeof(ACL);
    for (PSID sid : granted)
        if (sid)
            size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + ::GetLengthSid(sid);
    if (!sids.system.Get() || !sids.administrators.Get() || !sids.users.Get())
        return ERROR_NOT_ENOUGH_MEMORY;
    PACL acl = static_cast<PACL>(::LocalAlloc(LPTR, size));
    if (!acl)
        return ERROR_NOT_ENOUGH_MEMORY;
    DWORD error = ERROR_SUCCESS;
    if (!::InitializeAcl(acl, size, ACL_REVISION))
        error = ::GetLastError();
    for (int i = 0; i < 4 && error == ERROR_SUCCESS; ++i)
        if (granted[i] && !::AddAccessAllowedAceEx(acl, ACL_REVISION, kInheritedByAll, rights[i], granted[i]))
            error = ::GetLastError();
    if (error == ERROR_SUCCESS)
        error = ::SetNamedSecurityInfoA(const_cast<char*>(path), SE_FILE_OBJECT,
                                        DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, NULL, NULL,
                                        acl, NULL);
    ::LocalFree(acl);
    return error;
}

}  // namespace

bool OpenToStandardUsers(PSID owner, PACL dacl) {
    Sids sids;
    if (owner && !sids.Trusted(owner))
        return true;
    if (!dacl)
        return true;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = NULL;
        if (!::GetAce(dacl, i, &ace) || GrantsChange(sids, static_cast<const ACE_HEADER*>(ace)))
            return true;
    }
    return false;
}

FolderProtection ProtectInstallFolder(const char* folder, bool withAppPackages) {
    FolderProtection result = {FolderProtection::kNotOwnFolder, ERROR_SUCCESS, ERROR_SUCCESS};
    CString path = WithoutBackslash(folder);
    char root[MAX_PATH + 1] = "";
    if (!::GetVolumePathNameA(folder, root, MAX_PATH + 1)) {
        result.outcome = FolderProtection::kNotProtected;
        result.error = ::GetLastError();
        return result;
    }
    // A volume's root (a drive, a mounted volume's folder) belongs to the volume.
    if (lstrlenA(root) >= lstrlenA(folder))
        return result;
    // Held open, not as a link and without delete sharing, so that nobody renames it or puts a
    // link in its place while its permissions are read and set.
    ScopedHandle opened(::CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      NULL));
    BY_HANDLE_FILE_INFORMATION information;
    if (!opened.IsValid() || !::GetFileInformationByHandle(opened, &information)) {
        result.outcome = FolderProtection::kNotProtected;
        result.error = ::GetLastError();
        return result;
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return result;
    if (!KeepsPermissions(opened, root)) {
        result.outcome = FolderProtection::kNoPermissions;
        return result;
    }
    if (!IsOpenNow(path)) {
        result.outcome = FolderProtection::kAlreadyProtected;
        return result;
    }
    Sids sids;
    result.error = SetProtectedDacl(sids, path, withAppPackages);
    if (result.error != ERROR_SUCCESS) {
        result.outcome = FolderProtection::kNotProtected;
        return result;
    }
    result.outcome = FolderProtection::kProtected;
    // Administrators may make their group the owner; a process that may not keeps the owner,
    // and the DACL still holds.
    result.ownerError = ::SetNamedSecurityInfoA(const_cast<char*>(static_cast<const char*>(path)), SE_FILE_OBJECT,
                                                OWNER_SECURITY_INFORMATION, sids.administrators.Get(), NULL, NULL,
                                                NULL);
    return result;
}
