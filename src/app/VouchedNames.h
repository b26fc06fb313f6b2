#pragma once
// Which names the uninstall may act on outside its folder. The settings file and the record lie
// in the install folder, which standard users may be able to change, so their names are taken
// only where an administrator-only source agrees: the install's store (InstallStore.h), or for
// an install made before the store, the uninstall entry that names this program.
#include "../context/SetupContext.h"

// Gives context the store's names (or the entry's), and says in its flags what nothing vouches
// for; the log says where the files beside the program named others.
void UseVouchedNames(SetupContext& context);
