#include "CheckRecord.h"
#include "../install/InstallRecord.h"
#include "../util/text/Text.h"

void CheckInstallRecord(const SetupContext& context, const char* targetFolder, const InstalledFiles& installed,
                        CheckReport& report) {
    CString path = InstallRecordPath(CString(targetFolder) + PathFileName(context.ExePath));
    report.Heading("Install record " + path);
    report.Line("the names the uninstall needs and the files above: the uninstall removes them even when the "
                "settings file is gone or a later version no longer lists them");
    CList<CString> earlier;
    ReadRecordedFiles(path, earlier);
    if (earlier.IsEmpty()) {
        report.Line("no earlier record there");
        return;
    }
    PathSet listed(installed.Paths());
    int kept = 0;
    CString target;
    for (POSITION pos = earlier.GetHeadPosition(); pos;) {
        if (!KeepsEarlierEntry(earlier.GetNext(pos), listed, targetFolder, target))
            continue;
        report.Line("keep  " + target + "  (an earlier install placed it and this package does not: the uninstall "
                    "removes it)");
        ++kept;
    }
    if (!kept)
        report.Line("the earlier record names no file that this package leaves out");
}
