#pragma once
// An upgrade whose names changed (another Product, ProgId or URL schemes; a settings file whose
// encoding was mended) leaves the earlier version's shortcuts, Start-menu group, mail client and
// URL classes under names the new version never writes. The store keeps those earlier names
// from the commit until they are gone; what only they name goes here.
#include "../framework/AfxString.h"

// Removes, outside folder (ending with a backslash), what the earlier install there named and
// the committed one does not, then forgets the earlier names.
void RemoveEarlierNames(const char* folder);
