#pragma once
// Copies that interrupted runs of older builds of the program left beside the application's
// files: "<target>.~old" (an earlier file kept aside), "<target>.~new" (a replacement whose
// restart never came) and the install record's "<record>.~tmp". A run of this build settles its
// own through its journal before the uninstall starts; these are the ones no journal names.
#include "../context/SetupContext.h"
#include "../util/folder/FolderDoor.h"

// Deletes the leftover copies of the application's targets in folder (ExeFolder): those of the
// [Files] entries, of the recorded entries, of the program, its settings file and its record.
void RemoveLeftoverCopies(const SetupContext& context, const CList<CString>& recorded, const char* settingsPath,
                          const char* recordPath, const FolderDoor& folder);
