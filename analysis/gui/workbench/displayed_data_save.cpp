/*
 * Exports what a plot window shows. The graph width is read from the slot's plot panel, or 700
 * when it cannot be read. The export trace is built for that width and shown in a popup for
 * checking. The points are then written as CSV to the file the user names. Every path returns 0,
 * and failures are reported only by popups.
 */
#include "analysis/gui/workbench/displayed_data_save.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/workbench/display/displayed_data_export.h"
#include "platform/runtime/popups.h"
#include "platform/text/replacing_file.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <filesystem>
#include <fstream>

int Save_Data(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    ui::setWaitCursor(true);
    int width = 700;
    if (const int panel = PlotPanelOf(slot)) {
        ui::Value w;
        if (ui::getCtrlAttr(panel, PLOTPANEL_GRAPH, ui::Attr::Width, w) == 0 &&
            std::holds_alternative<int>(w))
            width = std::get<int>(w);
    }
    const ExportTrace trace = BuildExportTrace(panels[slot], width);
    // A negative span only warns; whether anything is shown or saved depends on trace.built alone.
    if (trace.negativeSpan)
        ui::messagePopup("Error", "Data points < 0");
    ui::setWaitCursor(false);
    if (!trace.built)
        return 0;
    // The y values are copied into a vector of doubles for the check popup.
    const std::vector<double> y(trace.points.y.begin(), trace.points.y.end());
    ui::xyGraphPopup("Check Popup", trace.points.x, y);
    std::string path;
    // A cancelled file dialog ends the export without writing.
    if (FileSelectPopupinThread(path, "Name of File to Save", "*.csv", "*.csv", ui::BUTTON_SAVE) == 0)
        return 0;
    // Written beside the target and renamed over it, so a failed write leaves no half file.
    text::ReplacingFile file(path);
    if (!file.write(DisplayedDataCsv(trace.points)) || !file.commit())
        ui::messagePopup("File Error", "Cannot write " + path);
    return 0;
}
