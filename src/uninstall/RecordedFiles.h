#pragma once
// The files of the install record that the settings file does not list: what earlier versions
// placed, or everything when the settings file is gone.
#include "../context/SetupContext.h"
#include "../util/folder/FolderDoor.h"

// Removes the target of every recorded entry that is not a target of FileList (those went
// already), by the same rules and in the same way as the settings' own, from folder (ExeFolder).
void RemoveRecordedFiles(const SetupContext& context, const CList<CString>& recorded, const FolderDoor& folder);
