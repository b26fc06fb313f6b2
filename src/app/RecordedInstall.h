#pragma once
// "u" on a copy whose settings file is gone (users delete files before they uninstall): the
// install record beside it and the uninstall entries that name it say what there is to remove.
#include "../framework/AfxWinApp.h"
#include "../context/SetupContext.h"

// False when neither a record nor an entry naming this program exists: nothing to uninstall.
// Otherwise the record, when there is one, becomes the application's profile (the final
// message comes from it), and its names and files are loaded into context when its names are
// usable and its uninstall entry names no other copy; else they are passed over, and only its
// files in this folder and the entries naming this program go.
bool LoadRecordedInstall(CWinApp& app, SetupContext& context);
