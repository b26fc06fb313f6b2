#include "DriveLabel.h"

BOOL GetDriveLabel(const char* root, CString& label, BOOL queryAll) {
    UINT type = ::GetDriveTypeA(root);
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR)
        return FALSE;
    if (!queryAll && (type == DRIVE_REMOVABLE || type == DRIVE_CDROM)) {
        label.Format("%c:", root[0]);
        return TRUE;
    }
    char volume[20] = "";
    char fileSystem[20] = "";
    DWORD serial = 0, maxComponent = 0, flags = 0;
    if (::GetVolumeInformationA(root, volume, sizeof(volume), &serial, &maxComponent, &flags, fileSystem,
                                sizeof(fileSystem)))
        label.Format("%c:%s(%s)", root[0], volume, fileSystem);
    else
        label.Format("%c:", root[0]);
    return TRUE;
}

int DrivePictureCell(UINT driveType) {
    // The strip has CD-ROM before network, unlike the order of the type values.
    switch (driveType) {
    case DRIVE_REMOVABLE:
        return 0;
    case DRIVE_FIXED:
        return 16;
    case DRIVE_CDROM:
        return 32;
    case DRIVE_REMOTE:
        return 48;
    default:
        return 64;
    }
}
