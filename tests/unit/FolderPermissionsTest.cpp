// Which permissions let a standard user change the install folder, over descriptors built in
// memory; and what the program does with real folders under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>
#include <string>
#include "support/Permissions.h"
#include "support/TestSupport.h"
#include "support/UnixLink.h"
#include "util/folder/FolderPermissions.h"

using namespace testing_support;

namespace {

#define TI "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
#define PACKAGES "S-1-15-2-1"

bool Open(const char* sddl) {
    PSECURITY_DESCRIPTOR descriptor = NULL;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, NULL));
    PSID owner = NULL;
    BOOL defaulted = FALSE, present = FALSE;
    PACL dacl = NULL;
    GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    bool open = OpenToStandardUsers(owner, dacl);
    LocalFree(descriptor);
    return open;
}

TEST(FolderPermissions, WhoCanChangeTheFolder) {
    struct Case {
        const char* sddl;
        bool open;
    } cases[] = {
        // Program Files as Windows 10 has it, and what the install gives.
        {"O:" TI "D:PAI(A;;FA;;;" TI ")(A;CIIO;GA;;;" TI ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)"
         "(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;" PACKAGES ")"
         "(A;OICIIO;GXGR;;;" PACKAGES ")",
         false},
        {"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;OICI;0x1200a9;;;" PACKAGES ")", false},
        {"O:SYD:P(A;OICI;FA;;;SY)", false},
        {"D:P(A;OICI;FA;;;BA)", false},                        // no owner given: the DACL decides
        {"O:BAD:P(D;OICI;FA;;;WD)(A;OICI;FA;;;BA)", false},    // a denial gives nothing
        {"O:BAD:P(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CO)", false},  // the creator of a file only
        {"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;GA;;;CO)", true},
        // A folder made in C:\ by an administrator: Authenticated Users may modify it.
        {"O:BAD:AI(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;FA;;;SY)(A;OICIIOID;GA;;;SY)(A;OICIID;0x1200a9;;;BU)"
         "(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)",
         true},
        {"O:BAD:(A;OICI;0x1301ff;;;WD)", true},
        {"O:BA", true},  // no DACL, as a NULL one, lets everyone do everything
        {"O:S-1-5-21-1-2-3-1000D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", true},  // a user owns it
        {"O:BAD:P(A;OICIIO;FA;;;BU)", true},                      // what it holds is theirs to change
        {"O:BAD:P(A;;0x2;;;BU)", true},                           // add a file
        {"O:BAD:P(A;;0x4;;;BU)", true},                           // add a folder
        {"O:BAD:P(A;;0x10;;;BU)", true},                          // write extended attributes
        {"O:BAD:P(A;;0x40;;;BU)", true},                          // delete what it holds
        {"O:BAD:P(A;;0x100;;;BU)", true},                         // write attributes
        {"O:BAD:P(A;;SD;;;BU)", true},
        {"O:BAD:P(A;;WD;;;BU)", true},
        {"O:BAD:P(A;;WO;;;BU)", true},
        {"O:BAD:P(A;;GW;;;BU)", true},
        {"O:BAD:P(A;;GA;;;BU)", true},
        {"O:BAD:P(A;;0x2000000;;;BU)", true},                     // MAXIMUM_ALLOWED
        {"O:BAD:P(A;OICI;0x1200a9;;;WD)", false},
        // Wine reads every folder from its mode bits: its user has full control.
        {"O:S-1-5-21-0-0-0-1000D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)(A;OICI;0x1200a9;;;WD)", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.open, Open(c.sddl)) << c.sddl;
}

TEST(FolderPermissions, WhatTheInstallDoesWithAFolder) {
    TempFolder dir("permissions");
    struct Case {
        const char* what;
        std::string folder;
        FolderProtection::Outcome outcome;
    } cases[] = {
        {"open to all", dir / "Open\\", FolderProtection::kProtected},
        {"a drive's root", "C:\\", FolderProtection::kNotOwnFolder},
        {"not there", dir / "Missing\\", FolderProtection::kNotProtected},
    };
    MakeDirs(dir / "Open");
    ASSERT_TRUE(SetUnixMode(dir / "Open", "777"));
    std::string rootBefore = DaclSddl("C:\\", true);
    for (const Case& c : cases) {
        FolderProtection protection = ProtectInstallFolder(c.folder.c_str(), true);
        EXPECT_EQ(c.outcome, protection.outcome) << c.what;
        if (c.outcome == FolderProtection::kNotProtected) {
            EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), protection.error) << c.what;
        }
    }
    EXPECT_FALSE(WritableByAll(dir / "Open")) << DaclSddl(dir / "Open");
    EXPECT_EQ("775", UnixMode(dir / "Open"));
    EXPECT_EQ(rootBefore, DaclSddl("C:\\", true));
}

}  // namespace
