// The Kendrick report written to a file chosen by the user or beside the data file.
#include "analysis/formula/kendrick_csv.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/list_items.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/popups.h"
#include "platform/text/file_output.h"

// Type 0 shows a file dialog, and a return of 0 from it gives -1. Other types build the path
// beside basePath, where an empty path is a failure. Only this built path is copied to outPath; a
// path chosen in the dialog is not.
int SaveKendrick(int type, const std::string& basePath, const SpectrumRecord& record, std::string* outPath,
                 int kind) {
    std::string path;
    if (type == 0) {
        if (FileSelectPopupinThread(path, "Print Peaks To File", "*.csv", "*.csv", 1) == 0)
            return -1;
    } else {
        path = KendrickCsvPathBeside(type, basePath);
        if (path.empty())
            return -1;
        if (outPath)
            *outPath = path;
    }
    // The settings copy the peak-search range, thresholds and m/z decimals, and the widths are
    // every value in the peak list's RP column.
    KendrickCsvSettings settings;
    settings.searchLowMz = PeakSearch.SearchLowMz;
    settings.searchHighMz = PeakSearch.SearchHighMz;
    settings.noiseThreshold = PeakSearch.NoiseThreshold;
    settings.peakThreshold = PeakSearch.PeakThreshold;
    settings.mzDecimals = PeakSearch.PeakMzDecimals;
    const int rows = ListItemCount(PeaklistPanelHandle, PEAKLIST_RP);
    for (int i = 0; i < rows; ++i)
        settings.widths.push_back(ListItemValue(PeaklistPanelHandle, PEAKLIST_RP, i));
    std::string error;
    // The whole report is built from KendrickWork.arrays and written in one call; on an error the
    // message is shown and -1 returned.
    if (text::writeTextFile(path, KendrickCsv(KendrickWork.arrays, record, settings, kind), error) != 0) {
        ui::messagePopup("File Output Error", error);
        return -1;
    }
    return 0;
}
