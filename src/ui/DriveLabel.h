#pragma once
// The drive list's item texts and pictures, computed without a window.
#include <windows.h>
#include "../framework/AfxString.h"

// The text of a drive's item: "C:SYSTEM(NTFS)" after a volume query, else "A:". Removable and
// CD-ROM drives are queried only when queryAll is set, so that listing them does not touch
// the medium. Returns zero, leaving label alone, when root ("C:\") names no drive.
BOOL GetDriveLabel(const char* root, CString& label, BOOL queryAll);

// The picture cell of a drive type in bitmap 134, by its x in the strip.
int DrivePictureCell(UINT driveType);
