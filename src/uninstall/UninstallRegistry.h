#pragma once
// The registry steps of the uninstall. Names from the settings are used only when each is
// one plain name, so that an empty or odd value never reaches a key above the application's.
#include "../context/SetupContext.h"

// SOFTWARE\Vender\AppTitle in every hive under HKEY_USERS; the Vender keys stay.
void RemoveUserKeys(const SetupContext& context);
// The entry in the list of installed programs.
void RemoveUninstallEntry(const SetupContext& context);
// Every entry whose stored command names the program at programPath.
void RemoveUninstallEntriesNaming(const char* programPath);
// SOFTWARE\Clients\Mail\Product with everything below it.
void RemoveMailClient(const SetupContext& context);
// The classes ProgId.Url.scheme of every scheme in UrlAssociations.
void RemoveUrlClasses(const SetupContext& context);
// The value Product of Software\RegisteredApplications.
void RemoveRegisteredApplication(const SetupContext& context);
// The current user's unread-mail entries whose "Application" lies in a folder Vender\AppTitle\.
void RemoveUnreadMail(const SetupContext& context);
