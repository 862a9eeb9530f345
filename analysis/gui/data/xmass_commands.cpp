/*
 * Converts chosen Quarn data files into XMASS trees. The command asks for files, sorts their paths
 * without regard to case, then reads and writes each file under a wait cursor. It always ends with
 * a completion popup, even when no file was chosen or a file failed.
 */
#include "analysis/gui/data/xmass_commands.h"

#include "analysis/data/xmass_export.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/write_result_popup.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"

#include <algorithm>
#include <cctype>

namespace {

// Paths compared byte by byte in upper case, so "b.dat" sorts after "A.dat".
bool SortByName(const std::string& a, const std::string& b) {
    // Each char goes through unsigned char before toupper, since a negative char is outside
    // toupper's range; e.g. "abc" sorts before "ABD" because C < D.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

} // namespace

void ConvertQuarnFilesToXmass(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // A record of its own, so the conversion leaves the open spectra alone.
        SpectrumRecord record;
        // The record keeps at most kPathMax characters of the path; the reader and the writer
        // still get the full path.
        record.path = path.substr(0, kPathMax);
        // Only a file that reads with status 0 is written; any other status skips to the next
        // path.
        if (Get_Quarn_Data(path, record) == 0)
            ShowWriteResult(Store_Data_XMASS(path, record));
    }
}

void ConvertQuarnToXmassCommand() {
    int count = 0;
    std::vector<std::string> paths;
    MultiFileSelectPopupinThread("*.dat", "*.dat;*.Z", "Convert Multiple QUARN --> XMASS", count, paths);
    {
        ui::WaitCursor wait;
        std::sort(paths.begin(), paths.end(), SortByName);
        ConvertQuarnFilesToXmass(paths);
    }
    ui::messagePopup("Conversion Complete", "QUARN files converted to XMASS data structures");
}
