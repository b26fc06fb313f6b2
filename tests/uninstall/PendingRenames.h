#pragma once
// The files that Windows deletes at its next start: saved before a test and put back after.
#include <string>
#include <vector>
#include "support/TestSupport.h"

// A restart as far as files go: Wine's "wineboot -r" carries out the deletions and renames
// scheduled for the next start.
void RestartWindows();

class PendingRenames {
public:
    PendingRenames();
    ~PendingRenames();
    PendingRenames(const PendingRenames&) = delete;
    PendingRenames& operator=(const PendingRenames&) = delete;

    // How many more times path is registered for deletion than when this object was made.
    int AddedDeletions(const std::string& path) const;
    // The paths in folder (which ends with a backslash) newly registered for deletion, in order.
    std::vector<std::string> AddedDeletionsIn(const std::string& folder) const;
    // The renames newly registered whose new name is in folder, as "source>target" pairs of
    // plain paths, in order.
    std::vector<std::string> AddedRenamesInto(const std::string& folder) const;

private:
    testing_support::RegValue m_saved;
};
