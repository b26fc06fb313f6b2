#pragma once

// The shortcut choices of the setup dialog. The shortcut steps clear allUsers when the
// all-users folders are missing; later steps see the cleared value.
struct InstallOptions {
    bool sendTo;
    bool desktop;
    bool startMenu;
    bool allUsers;
};
