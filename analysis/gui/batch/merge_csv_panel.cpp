/*
 * Drives the MERGECSV panel. Files picked in a multi-select dialog are listed and a target
 * workbook is chosen; Merge then hands the listed paths to mergeCSVFile while a progress control
 * counts the files done. Sort Report asks for a report and a template workbook and runs
 * Report_sorting on a worker thread, handling window events until it finishes. The panel is loaded
 * on first use and reused afterwards, and closing it or pressing Exit only hides it. An item in
 * the batch submenu opens it.
 */
#include "analysis/gui/batch/merge_csv_panel.h"

#include "analysis/batch/csv_merge.h"
#include "analysis/batch/report_sorting.h"
#include "analysis/panels/mergecsv/mergecsv.h"
#include "analysis/panels/mergecsv_panels.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <chrono>
#include <filesystem>
#include <future>

int MergeCsvPanelHandle = -1;
int MergeCsvMenuItemId = 0;

namespace {

constexpr const char* kTitle = "Merge CSV Files";

// Reads the list's labels in order; addFiles stores each path as both label and value, so the
// labels are the paths themselves.
std::vector<std::string> listedFiles(int panel) {
    int n = 0;
    ui::getNumListItems(panel, MERGECSV_FILES, n);
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
        std::string label;
        ui::getLabelFromIndex(panel, MERGECSV_FILES, i, label);
        files.push_back(label);
    }
    return files;
}

void addFiles(int panel) {
    ui::FileRequest request;
    request.title = "Add Files";
    request.defaultFileSpec = "*.csv";
    request.fileTypeList = "*.csv";
    request.buttonLabel = ui::BUTTON_LOAD;
    // Each chosen path is appended at the end of the list, as label and value alike; a path
    // already listed is added again.
    for (const std::string& path : ui::multiFileSelectPopup(request))
        ui::insertListItem(panel, MERGECSV_FILES, -1, path, path);
}

void selectTarget(int panel) {
    ui::FileRequest request;
    request.title = "Select Target File";
    request.defaultFileSpec = "*.xlsx";
    request.fileTypeList = "*.xlsx";
    request.buttonLabel = ui::BUTTON_SAVE;
    std::string path;
    if (ui::fileSelectPopup(request, path) == ui::FILE_CANCELLED || path.empty())
        return;
    // A name typed without an extension gets .xlsx, so "merged" becomes "merged.xlsx"; a name with
    // any other extension keeps it.
    if (std::filesystem::path(path).extension().empty())
        path += ".xlsx";
    ui::setCtrlVal(panel, MERGECSV_OUTFILE, path);
}

void mergeFiles(int panel) {
    const std::vector<std::string> files = listedFiles(panel);
    std::string out;
    ui::getCtrlString(panel, MERGECSV_OUTFILE, out);
    if (files.empty()) {
        ui::messagePopup(kTitle, "Add the CSV files to merge first.");
        return;
    }
    if (out.empty()) {
        ui::messagePopup(kTitle, "Give the Output Filename (Select Target File).");
        return;
    }
    // The meter's maximum is the file count, so three files run it from 0 to 3.
    ui::setCtrlAttr(panel, MERGECSV_FILESADDED, ui::Attr::Max, static_cast<double>(files.size()));
    ui::setCtrlVal(panel, MERGECSV_FILESADDED, 0);
    std::string message;
    int status = 0;
    {
        // The guard and wait cursor are scoped to the merge alone, so they have ended before the
        // result popup is shown.
        ui::BusyGuard busy;
        ui::WaitCursor wait;
        status = mergeCSVFile(
            files, out,
            [&](int done) {
                // Handling events after each file lets the meter repaint while the merge runs.
                ui::setCtrlVal(panel, MERGECSV_FILESADDED, done);
                ui::processSystemEvents();
            },
            message);
    }
    if (status != 0)
        ui::messagePopup(kTitle, message);
    else
        ui::messagePopup(kTitle, std::to_string(files.size()) + " files merged into \"" + out + "\".");
}

void sortReport() {
    ui::FileRequest request;
    request.title = "Select Report";
    request.defaultFileSpec = "*.csv";
    request.fileTypeList = "*.csv;*.xlsx";
    request.buttonLabel = ui::BUTTON_LOAD;
    std::string report, tmpl;
    // Only FILE_EXISTING goes on; a cancel or a name of a file that does not exist ends the
    // command.
    if (ui::fileSelectPopup(request, report) != ui::FILE_EXISTING)
        return;
    request.title = "Select Template Workbook";
    request.defaultFileSpec = "*.xlsx";
    request.fileTypeList = "*.xlsx";
    if (ui::fileSelectPopup(request, tmpl) != ui::FILE_EXISTING)
        return;
    std::string out, message;
    int status = 0;
    {
        // A template of a million rows takes a minute: the sort runs on a thread of its own while
        // the window goes on answering (nothing else may start meanwhile).
        ui::BusyGuard busy;
        ui::WaitCursor wait;
        // The lambda captures report, tmpl, out and message by reference; get() is reached before
        // they leave scope, and only the worker writes out and message until then.
        auto sorting = std::async(std::launch::async, [&] { return Report_sorting(report, tmpl, "", 0, out, message); });
        // Polling every 40 ms keeps the window answering events while the sort runs.
        while (sorting.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
            ui::processSystemEvents();
        status = sorting.get();
    }
    // On failure the message set by Report_sorting is shown instead of the output path.
    ui::messagePopup("Report Sorting",
                     status == 0 ? "The sorted report was written to \"" + out + "\"." : message);
}

void mergeMenuItem(int, int, void*, int) {
    runCSVPanel();
}

} // namespace

int runCSVPanel() {
    if (!ui::isValidPanel(MergeCsvPanelHandle))
        MergeCsvPanelHandle = ui::loadPanel(0, kMergeCsvUir, MERGECSV);
    ui::displayPanel(MergeCsvPanelHandle);
    return MergeCsvPanelHandle;
}

int MergeCsvCallback(int panel, int control, int event, void*, int, int) {
    // Only commit events act; every other event is ignored and 0 is returned.
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case MERGECSV_ADDFILES:
        addFiles(panel);
        break;
    case MERGECSV_MERGEFILES:
        mergeFiles(panel);
        break;
    case MERGECSV_SELECTTARGETFILE:
        selectTarget(panel);
        break;
    case MERGECSV_SORTREPORT:
        sortReport();
        break;
    case MERGECSV_EXIT:
        ui::hidePanel(panel);
        break;
    default:
        break;
    }
    return 0;
}

int MergeCsvPanelCallback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

void AddMergeCsvMenuItem(int menuBar) {
    MergeCsvMenuItemId = ui::newMenuItem(menuBar, PARENTMENU_FILE_BATCH_SUBMENU, "Merge CSV Files...", -1,
                                         &mergeMenuItem, nullptr);
}
