/*
 * Decides whether the package's main program is older than the version registered for the
 * installed product. The registry text is parsed into four 16-bit numbers, which are compared from
 * the first down; a version that cannot be read counts as no downgrade.
 */
#include "Downgrade.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"

bool ParseVersionText(const char* text, FileVersion& version) {
    WORD parts[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = text;
    for (;;) {
        // Tested where each number must begin, so a fifth number, an empty text, "4." and "4..0"
        // all fail here.
        if (count == 4 || *p < '0' || *p > '9')
            return false;
        unsigned long value = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            value = value * 10 + static_cast<unsigned long>(*p - '0');
            // Checked after each digit: value is at most 65535 before the next multiplication, so
            // a long run of digits cannot overflow it.
            if (value > 0xFFFF)
                return false;
        }
        parts[count++] = static_cast<WORD>(value);
        if (*p == '\0')
            break;
        if (*p++ != '.')
            return false;
    }
    // Written only after the whole text has parsed; a failure leaves version untouched.
    version.major = parts[0];
    version.minor = parts[1];
    version.build = parts[2];
    version.revision = parts[3];
    return true;
}

int CompareVersions(const FileVersion& a, const FileVersion& b) {
    const WORD left[4] = {a.major, a.minor, a.build, a.revision};
    const WORD right[4] = {b.major, b.minor, b.build, b.revision};
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    return 0;
}

bool FindDowngrade(const SetupContext& context, CString& installedVersion, CString& packageVersion) {
    if (context.FileList.IsEmpty())
        return false;
    CString source, target;
    SplitFileEntry(context.FileList.GetHead(), source, target);
    FileVersion package;
    if (!IsContainedRelativePath(source) || !ReadFileVersion(context.ExeFolder + source, package))
        return false;
    ScopedRegKey key;
    CString text;
    FileVersion installed;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + context.AppTitle, KEY_READ, key) ||
        !QueryRegString(key, "DisplayVersion", text) || !ParseVersionText(text, installed) ||
        CompareVersions(package, installed) >= 0)
        return false;
    // Kept as the registry spells it: "4.0" is not widened to four numbers.
    installedVersion = text;
    packageVersion = FileVersionText(package);
    return true;
}
