#pragma once
// The files that Windows deletes at its next start: saved before a test and put back after.
#include <string>
#include "support/TestSupport.h"

class PendingRenames {
public:
    PendingRenames();
    ~PendingRenames();
    PendingRenames(const PendingRenames&) = delete;
    PendingRenames& operator=(const PendingRenames&) = delete;

    // How many more times path is registered for deletion than when this object was made.
    int AddedDeletions(const std::string& path) const;

private:
    testing_support::RegValue m_saved;
};
