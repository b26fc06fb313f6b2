#include "uninstall/PendingRenames.h"

using namespace testing_support;

static const char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
static const char kPendingRenames[] = "PendingFileRenameOperations";

static int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

PendingRenames::PendingRenames() : m_saved(ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames)) {}

PendingRenames::~PendingRenames() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    if (m_saved.exists)
        RegSetValueExA(key, kPendingRenames, 0, m_saved.type, reinterpret_cast<const BYTE*>(m_saved.bytes.data()),
                       static_cast<DWORD>(m_saved.bytes.size()));
    else
        RegDeleteValueA(key, kPendingRenames);
    RegCloseKey(key);
}

int PendingRenames::AddedDeletions(const std::string& path) const {
    // A deletion is the path in the system's form followed by an empty new name.
    std::string entry = "\\??\\" + path + std::string(2, '\0');
    std::string now = ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames).bytes;
    return Occurrences(now, entry) - Occurrences(m_saved.bytes, entry);
}
