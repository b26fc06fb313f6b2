/*
 * Reads a path's DACL with GetNamedSecurityInfoA, either as SDDL text or entry by entry, and sets
 * one from SDDL text. Each function owns the descriptor it receives and frees it with LocalFree;
 * the DACL pointers point into that block, so they are used before it is freed.
 */
#include "support/Permissions.h"
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace testing_support {

std::string DaclSddl(const std::string& path, bool withOwner) {
    SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION | (withOwner ? OWNER_SECURITY_INFORMATION : 0);
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, what, NULL, NULL, NULL, NULL, &descriptor) !=
        ERROR_SUCCESS)
        return "";
    char* text = NULL;
    std::string sddl;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, what, &text, NULL))
        sddl = text;
    // Still NULL when the conversion failed, which LocalFree accepts, so both outcomes share this
    // cleanup.
    LocalFree(text);
    LocalFree(descriptor);
    return sddl;
}

bool WritableByAll(const std::string& path) {
    PACL dacl = NULL;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL, &dacl, NULL,
                              &descriptor) != ERROR_SUCCESS)
        return true;
    const DWORD writes = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES | DELETE |
                         FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    const WELL_KNOWN_SID_TYPE everyone[] = {WinWorldSid, WinBuiltinUsersSid, WinAuthenticatedUserSid};
    // A NULL DACL grants everyone full access, while one with no entries grants nothing: the loop
    // then finds nothing and the answer is false.
    bool writable = dacl == NULL;
    for (DWORD i = 0; dacl && i < dacl->AceCount && !writable; ++i) {
        ACCESS_ALLOWED_ACE* ace = NULL;
        // Deny entries are passed over, not weighed against the allow entries: one matching allow
        // entry is enough for true.
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace)) || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
            !(ace->Mask & writes))
            continue;
        // The SID is stored inside the entry, starting at SidStart, so its address serves as the
        // SID pointer.
        for (WELL_KNOWN_SID_TYPE type : everyone)
            if (IsWellKnownSid(&ace->SidStart, type))
                writable = true;
    }
    LocalFree(descriptor);
    return writable;
}

bool SetDaclSddl(const std::string& path, const std::string& sddl) {
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, NULL))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = NULL;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    DWORD error = SetNamedSecurityInfoA(const_cast<char*>(path.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                        NULL, NULL, dacl, NULL);
    LocalFree(descriptor);
    return error == ERROR_SUCCESS;
}

}  // namespace testing_support
