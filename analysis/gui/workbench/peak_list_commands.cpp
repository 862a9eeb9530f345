/*
 * Carries out the commands of the "Peaks Found" panel on the peak list now open. The commands read
 * the hidden PEAKLIST lists through PeaklistPanelHandle, and they find their spectrum through
 * PeakListSlotOrRefuse. So each stops with a message once the source slot has been closed or
 * reused. PeakList2Callback dispatches on commit to file writing, calibration, labelling, the H/D
 * helper and the Kendrick step. Update_Peaklist2 rebuilds the visible rows from the hidden lists.
 * LabelPeaks draws annotations and appends them to PeakTextPlots.
 */
#include "analysis/gui/workbench/peak_list_commands.h"

#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/petro_sources.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/gui/workbench/annotations.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/hd_helper_panel.h"
#include "analysis/gui/workbench/list_items.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi/preftab.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "analysis/workbench/peaks/peak_list_row.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/settings/preferences.h"
#include "platform/runtime/popups.h"
#include "platform/text/file_output.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// Each entry keeps the label's text, position and the id DrawAnnotation returned. Only labels with
// a nonzero id are kept.
std::vector<PeakLabel> PeakTextPlots;

namespace {

// The font of peak labels: the typeface and size chosen on the graph preference page.
ui::TextOptions peakLabelOptions() {
    // Black text on a transparent background. The font and size change only when the graph
    // preference page is loaded and each label lookup succeeds; otherwise the TextOptions defaults
    // stay.
    ui::TextOptions options;
    options.color = 0x000000;
    options.backColor = ui::kColorTransparent;
    const PreferenceValues& v = preferences.values;
    std::string label;
    if (PrefGraphPageHandle > 0 && ui::isValidPanel(PrefGraphPageHandle)) {
        if (ui::getLabelFromIndex(PrefGraphPageHandle, GRAPH_FONTLIST, v.TEXTFONT, label) == ui::UIE_OK)
            options.font = label;
        if (ui::getLabelFromIndex(PrefGraphPageHandle, GRAPH_SIZE, v.TEXTSIZE, label) == ui::UIE_OK)
            options.pointSize = std::atoi(label.c_str());
    }
    return options;
}

void savePeakListAsked(bool withSn) {
    std::string path;
    // A cancelled dialog writes nothing.
    if (FileSelectPopupinThread(path, "Print Peaks To File", "*.pks", "*.pks", 0) == 0)
        return;
    WritePeakListFile(path, withSn);
}

void savePeakListBeside() {
    // Always without the S/N column, to a path that PeakListPathBeside derives from the source
    // spectrum's own file.
    if (SpectrumSlot* slot = PeakListSlotOrRefuse())
        WritePeakListFile(PeakListPathBeside(slot->spectrum.path), false);
}

// Reference list, matches checked, table filled and assigned, then the fit. A step that fails
// ends the sequence.
int autoCalibrate(int panel) {
    // Clears every check on the list, including those set for labelling or for a manual
    // calibration.
    const int rows = ListItemCount(panel, PEAKLIST2_NUMBER);
    for (int i = 0; i < rows; ++i)
        ui::checkListItem(panel, PEAKLIST2_NUMBER, i, false);
    // Room for 260 reference values. The capacity is passed, so OpenCalFile knows its limit.
    std::vector<double> refs(260);
    int refCount = 0;
    // Only a failure to open the reference list returns -1. The later failing steps return 0.
    if (OpenCalFile(&refCount, refs.data(), static_cast<int>(refs.size())) != 1)
        return -1;
    MatchTheo_toMeasured(refCount, refs.data());
    int count = 0;
    if (FillCalTable(panel, &count, 0) != 1)
        return 0;
    AssignTheor_toCalPanel(refCount, refs.data(), count);
    // The recalibration buttons are enabled only when the fit returns 0.
    if (CalculateCalibration(CalibrationPanel()) == 0)
        SetRecalibrationButtons(CalibrationPanel(), true);
    return 0;
}

} // namespace

int WritePeakListFile(const std::string& path, bool withSn) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return -1;
    // The file records the global search settings as they stand now, which may differ from those
    // that made the list.
    PeakListFileSettings s;
    s.searchLowMz = PeakSearch.SearchLowMz;
    s.searchHighMz = PeakSearch.SearchHighMz;
    s.noiseThreshold = PeakSearch.NoiseThreshold;
    s.peakThreshold = PeakSearch.PeakThreshold;
    s.mzDecimals = PeakSearch.PeakMzDecimals;
    s.scale = PeakListScale();
    // The percent base comes from the source slot's maximum and ReferenceIntensityMax.
    s.percentBase = PeakHeightPercentBase(true, slot->y_max, ReferenceIntensityMax);
    std::string error;
    if (text::writeTextFile(path, FormatPeakListFile(slot->spectrum, s, withSn), error) != 0) {
        ui::messagePopup("File Output Error", error);
        return -1;
    }
    return 0;
}

// Takes its row count from the hidden NUMBER list, and adds an S/N column only when the hidden SN
// list has items.
int Update_Peaklist2(int panel) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return 0;
    const SpectrumRecord& record = slot->spectrum;
    const double spectrumMax = slot->y_max;
    const double scale = PeakListScale();
    ui::hidePanel(panel);
    ui::clearListCtrl(panel, PEAKLIST2_NUMBER);
    const int rows = ListItemCount(PeaklistPanelHandle, PEAKLIST_NUMBER);
    const bool withSn = ListItemCount(PeaklistPanelHandle, PEAKLIST_SN) > 0;
    std::vector<ui::ListEntry> items;
    items.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int i = 0; i < rows; ++i) {
        PeakListColumns c;
        c.number = i + 1;
        // The MZ list's stored value goes through SPt_tomass again, so a row shows the mass under
        // the record's current conversion.
        c.mz = SPt_tomass(ListItemValue(PeaklistPanelHandle, PEAKLIST_MZ, i), record);
        c.frequency = ListItemValue(PeaklistPanelHandle, PEAKLIST_FREQUENCY, i);
        const double height = ListItemValue(PeaklistPanelHandle, PEAKLIST_ABUNDANCE, i);
        // A height of 50 with a maximum of 200 gives 25 percent. A maximum of 0 gives 0.
        c.relativeAbundance = spectrumMax != 0 ? 100 * height / spectrumMax : 0.0;
        c.scaledAbundance = height * scale;
        const double fwhm = ListItemValue(PeaklistPanelHandle, PEAKLIST_RP, i);
        // The RP list's value is the peak width, so m/z 400 with a width of 0.002 gives 200000. A
        // width of 0 gives 0.
        c.resolvingPower = fwhm != 0 ? c.mz / fwhm : 0.0;
        c.sn = ListItemValue(PeaklistPanelHandle, PEAKLIST_SN, i);
        items.push_back({PeakListRow(c, PeakSearch.PeakMzDecimals, withSn),
                         static_cast<int>(ListItemValue(PeaklistPanelHandle, PEAKLIST_NUMBER, i))});
    }
    ui::insertListItems(panel, PEAKLIST2_NUMBER, -1, items);
    ui::displayPanel(panel);
    return 0;
}

void LabelPeaks(int rowCount) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return;
    // The slot index is found from the slot's position in the panels table.
    const int slotIndex = static_cast<int>(slot - panels.data());
    const int plotPanel = PlotPanelOf(slotIndex);
    ui::AxisScaling mode = ui::AXIS_MANUAL;
    double yMin = 0, yMax = 0;
    // Without a readable graph, labels are still drawn but the axis is left alone.
    const bool haveGraph =
        plotPanel > 0 && ui::getAxisRange(plotPanel, PLOTPANEL_GRAPH, ui::Y_AXIS, mode, yMin, yMax) >= 0;
    const ui::TextOptions options = peakLabelOptions();
    bool any = false;
    for (int i = 0; i < rowCount; ++i) {
        bool checked = false;
        // Only checked rows get labels.
        ui::isListItemChecked(Peaklist2PanelHandle, PEAKLIST2_NUMBER, i, checked);
        if (!checked)
            continue;
        any = true;
        const double x =
            RoundedLabelMz(ListItemNumber(PeaklistPanelHandle, PEAKLIST_MZ, i), preferences.values.PEAKMZ);
        const double y = RoundedLabelAbundance(
            ListItemNumber(PeaklistPanelHandle, PEAKLIST_SCALED_ABUNDANCE, i), preferences.values.PEAKABUN);
        // A label at or above the top raises the axis in the mode it was in: with a top of 100, a
        // label at y 100 sets the top to 120.
        if (haveGraph && y >= yMax) {
            yMax = y + 20;
            ui::setAxisRange(plotPanel, PLOTPANEL_GRAPH, ui::Y_AXIS, mode, yMin, yMax);
        }
        // The label list keeps a peak from being labelled twice: DrawAnnotation then keeps nothing.
        const std::string text = PeakLabelText(x, y);
        if (const int plot = DrawAnnotation(text, x, y, options, slotIndex))
            PeakTextPlots.push_back({text, x, y, plot});
    }
    // The text list panel opens only when at least one row was checked.
    if (any)
        openTextListPanel();
}

int PeakIndexChangeCallback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_VAL_CHANGED) {
        const int row = ui::ctrlIndex(panel, control);
        // Moving to a row in one list moves the other five to the same row. The SN list is not
        // among them.
        for (int list : {PEAKLIST_NUMBER, PEAKLIST_MZ, PEAKLIST_ABUNDANCE, PEAKLIST_RP, PEAKLIST_FREQUENCY,
                         PEAKLIST_SCALED_ABUNDANCE})
            if (list != control)
                ui::setCtrlIndex(panel, list, row);
    } else if (event == ui::EVENT_LEFT_DOUBLE_CLICK && control != PEAKLIST_NUMBER) {
        const int row = ui::ctrlIndex(panel, control);
        // Double-clicking a row copies the item's stored value, not its label, into VIEW. An empty
        // list gives row -1 and nothing is copied.
        if (row >= 0)
            ui::setCtrlVal(panel, PEAKLIST_VIEW, ListItemValue(panel, control, row));
    }
    return 0;
}

void RunKendrickStep(int callerPanel) {
    // MaxDBE is reset before every run.
    MaxDBE = 0;
    if (SpectrumSlot* slot = PeakListSlotOrRefuse())
        KendrickCalculate(ListItemCount(Peaklist2PanelHandle, PEAKLIST2_NUMBER), slot->spectrum, 1,
                          callerPanel);
}

// Acts only on commit.
int PeakList2Callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PEAKLIST2_CLOSE:
        DiscardPeakPanels();
        break;
    case PEAKLIST2_SAVE:
        savePeakListAsked(false);
        break;
    case PEAKLIST2_SAVE2:
        savePeakListBeside();
        break;
    case PEAKLIST2_SAVE_2:
        savePeakListAsked(true);
        break;
    case PEAKLIST2_CALIBRATE_AUTO:
        // The callback returns autoCalibrate's result: -1 when the reference list was not opened.
        return autoCalibrate(panel);
    case PEAKLIST2_CALIBRATE: {
        int count = 0;
        // Fills the calibration table in mode 1. The recalibration buttons stay disabled until a
        // fit enables them.
        FillCalTable(panel, &count, 1);
        SetRecalibrationButtons(CalibrationPanel(), false);
        break;
    }
    case PEAKLIST2_LABEL:
        LabelPeaks(ListItemCount(panel, PEAKLIST2_NUMBER));
        break;
    case PEAKLIST2_HDHELP:
        HDHelp(ListItemCount(panel, PEAKLIST2_NUMBER));
        break;
    case PEAKLIST2_KENDRICK:
        RunKendrickStep(panel);
        break;
    default:
        break;
    }
    return 0;
}
