/*
 * Handles the events of the KENDRICK panel and the main panel's PETRO check box: clicks in the
 * list check or uncheck whole series, and the buttons find the most abundant series, locate an
 * entry in the second peak list, search the row labels, add or remove plot labels, start the
 * calibrations and write the three report kinds. The row labels of the list are the shared state.
 * Blank labels separate series, and the row helpers turn labels into series rows, Kendrick entries
 * and search hits. Closing discards the calculators and panels, and resets the Kendrick arrays
 * only when the batch calculator was open.
 */
#include "analysis/gui/formula/kendrick_panel_commands.h"

#include "analysis/data/slot_table.h"
#include "analysis/formula/kendrick_csv.h"
#include "analysis/formula/kendrick_list_rows.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/formula/kendrick_calibration.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "platform/runtime/busy_guard.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

// Reads every row label of the list in order; a negative item count gives an empty vector.
std::vector<std::string> listLabels(int panel) {
    int count = 0;
    ui::getNumListItems(panel, KENDRICK_NUMBER, count);
    std::vector<std::string> labels(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        ui::getLabelFromIndex(panel, KENDRICK_NUMBER, i, labels[static_cast<std::size_t>(i)]);
    return labels;
}

std::string rowLabel(int panel, int row) {
    std::string label;
    ui::getLabelFromIndex(panel, KENDRICK_NUMBER, row, label);
    return label;
}

// A blank label marks a separator, so a click on it only unchecks that row. Any other row,
// including one out of range, goes to KendrickSeriesRows, and each row it returns is set to `on`.
int checkSeries(int panel, int control, int row, bool on) {
    const std::vector<std::string> labels = listLabels(panel);
    if (row >= 0 && row < static_cast<int>(labels.size()) && labels[static_cast<std::size_t>(row)].empty()) {
        ui::checkListItem(panel, control, row, false);
        return 0;
    }
    for (const int r : KendrickSeriesRows(labels, row))
        ui::checkListItem(panel, control, r, on);
    return 0;
}

int listEvent(int panel, int event) {
    const int row = ui::ctrlIndex(panel, KENDRICK_NUMBER);
    switch (event) {
    case ui::EVENT_COMMIT: {
        // Blank rows separate series and cannot be checked.
        bool checked = false;
        ui::isListItemChecked(panel, KENDRICK_NUMBER, row, checked);
        if (checked && rowLabel(panel, row).empty())
            ui::checkListItem(panel, KENDRICK_NUMBER, row, false);
        break;
    }
    case ui::EVENT_LEFT_DOUBLE_CLICK:
        // Double clicks act on the whole series of the current row; right double click clears it.
        SelectKendrickSeries(panel, KENDRICK_NUMBER, row);
        break;
    case ui::EVENT_RIGHT_DOUBLE_CLICK:
        DeSelectKendrickSeries(panel, KENDRICK_NUMBER, row);
        break;
    default: // a right click moves the current row to the row under the mouse by itself
        break;
    }
    return 0;
}

// Every row is unchecked first, so only the chosen series stays checked. FINDMAX passes no bound;
// NEXTMAX passes the sum shown by the last search as `below`.
void findAbundantSeries(int panel, bool next) {
    const std::vector<std::string> labels = listLabels(panel);
    for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        ui::checkListItem(panel, KENDRICK_NUMBER, i, false);
    const std::optional<double> below =
        next ? std::optional<double>(ui::ctrlDouble(panel, KENDRICK_CURR_K_ABUN)) : std::nullopt;
    const KendrickRunChoice choice =
        FindAbundantKendrickRun(labels, ui::ctrlInt(panel, KENDRICK_MINSERIES), below);
    // With an empty list nothing is selected, but the sum is still written.
    if (!labels.empty()) {
        ui::setCtrlIndex(panel, KENDRICK_NUMBER, choice.startRow);
        SelectKendrickSeries(panel, KENDRICK_NUMBER, choice.startRow);
    }
    // The sum stays in KENDRICK_CURR_K_ABUN, where the next NEXTMAX reads it.
    ui::setCtrlVal(panel, KENDRICK_CURR_K_ABUN, choice.sum);
    // After the first FINDMAX, the NEXTMAX button is shown and enabled.
    if (!next) {
        ui::setCtrlAttr(panel, KENDRICK_NEXTMAX, ui::Attr::Visible, 1);
        ui::setCtrlAttr(panel, KENDRICK_NEXTMAX, ui::Attr::Dimmed, 0);
    }
}

void locate(int panel) {
    // The current row's label maps to an odd or even entry; a separator or an unmatched label
    // gives no entry, and nothing moves.
    const auto entry = KendrickEntryOfRow(rowLabel(panel, ui::ctrlIndex(panel, KENDRICK_NUMBER)));
    if (!entry)
        return;
    const std::vector<KendrickPeak>& a = KendrickWork.arrays.array(entry->odd);
    // An index past the end of the array, or a second peak list that isn't loaded, also leaves
    // everything as it was.
    if (entry->index >= static_cast<int>(a.size()) || !loaded(Peaklist2PanelHandle))
        return;
    ui::setCtrlIndex(Peaklist2PanelHandle, PEAKLIST2_NUMBER,
                     a[static_cast<std::size_t>(entry->index)].peak_index);
    ui::displayPanel(Peaklist2PanelHandle);
}

// Without a slot from PeakListSlotOrRefuse nothing is written; otherwise type 0 lets the user
// choose the file.
void save(int kind) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (slot)
        SaveKendrick(0, "", slot->spectrum, nullptr, kind);
}

// Exactly one of the two label buttons is visible: add while unlabelled, remove while labelled.
void showLabelButtons(int panel, bool labelled) {
    ui::setCtrlAttr(panel, KENDRICK_LABEL, ui::Attr::Visible, labelled ? 0 : 1);
    ui::setCtrlAttr(panel, KENDRICK_KILL_LABEL, ui::Attr::Visible, labelled ? 1 : 0);
}

// Keeps the width fixed and the height at least the minimum, then sizes the list to whole rows.
// Example: with h - 99 - kKendrickListTop = 300, lines = floor(300 / 13.5) = 22 and the list
// height is int(297) + 12 = 309. The button rows sit 35, 72 and 68 pixels above the bottom edge.
void layout(int panel) {
    ui::Value width = 0, height = 0;
    ui::getPanelAttr(panel, ui::Attr::Width, width);
    ui::getPanelAttr(panel, ui::Attr::Height, height);
    int h = std::get<int>(height);
    if (std::get<int>(width) != kKendrickPanelWidth)
        ui::setPanelAttr(panel, ui::Attr::Width, kKendrickPanelWidth);
    if (h < kKendrickPanelMinHeight) {
        h = kKendrickPanelMinHeight;
        ui::setPanelAttr(panel, ui::Attr::Height, h);
    }
    // Whole rows of 13.5 pixels between the list's top and the captions of the middle row.
    const int lines = static_cast<int>(std::floor((h - 99 - kKendrickListTop) / 13.5));
    ui::setCtrlAttr(panel, KENDRICK_NUMBER, ui::Attr::Height, static_cast<int>(lines * 13.5) + 12);
    for (const int c : {KENDRICK_CLOSE, KENDRICK_SAVE, KENDRICK_SAVE2, KENDRICK_SAVE3, KENDRICK_CALIBRATE,
                        KENDRICK_ACALIBRATE, KENDRICK_FORMLA_CALCULATOR, KENDRICK_LOCATE, KENDRICK_STRING,
                        KENDRICK_K_SEARCH})
        ui::setCtrlAttr(panel, c, ui::Attr::Top, h - 35);
    for (const int c : {KENDRICK_LABEL, KENDRICK_KILL_LABEL, KENDRICK_CHECKFORMULA, KENDRICK_SEARCHED})
        ui::setCtrlAttr(panel, c, ui::Attr::Top, h - 72);
    for (const int c : {KENDRICK_RMS, KENDRICK_RMS_OUTLIER, KENDRICK_PERCENT, KENDRICK_PERCENT2})
        ui::setCtrlAttr(panel, c, ui::Attr::Top, h - 68);
}

} // namespace

int SelectKendrickSeries(int panel, int control, int row) {
    return checkSeries(panel, control, row, true);
}

int DeSelectKendrickSeries(int panel, int control, int row) {
    return checkSeries(panel, control, row, false);
}

void CloseKendrickWork() {
    // The manual no-hit repair works on the arrays and the panels until it ends.
    if (ui::isBusy())
        return;
    // Must be read before the handle is discarded on the next line.
    const bool batchCalculatorOpen = loaded(MolecalPanelHandle);
    DiscardPanelHandle(MolecalPanelHandle);
    DiscardPanelHandle(MolecalunoPanelHandle);
    DiscardPetroPanel();
    DiscardPanelHandle(KendrickPanelHandle);
    // Only then are the arrays emptied, and the generation survives the reset one higher than
    // before.
    if (batchCalculatorOpen) {
        const unsigned generation = KendrickWork.arrays.generation + 1;
        KendrickWork.arrays = KendrickArrays{};
        KendrickWork.arrays.generation = generation;
    }
}

int KendrickCallback(int panel, int control, int event, void*, int, int) {
    // List events go to listEvent whatever their kind; other controls act only on commit.
    if (control == KENDRICK_NUMBER)
        return listEvent(panel, event);
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case KENDRICK_LABEL:
        // The pressed button is hidden first; showLabelButtons then shows the other one.
        ui::setCtrlAttr(panel, KENDRICK_LABEL, ui::Attr::Visible, 0);
        LabelKendrickPeaks();
        showLabelButtons(panel, true);
        break;
    case KENDRICK_KILL_LABEL:
        ui::setCtrlAttr(panel, KENDRICK_KILL_LABEL, ui::Attr::Visible, 0);
        RemoveKendrickLabels();
        showLabelButtons(panel, false);
        break;
    case KENDRICK_CLOSE:
        CloseKendrickWork();
        break;
    case KENDRICK_FINDMAX:
        findAbundantSeries(panel, false);
        break;
    case KENDRICK_NEXTMAX:
        findAbundantSeries(panel, true);
        break;
    case KENDRICK_LOCATE:
        locate(panel);
        break;
    case KENDRICK_CALIBRATE:
        KendrickCalibrate();
        break;
    case KENDRICK_ACALIBRATE:
        // Only this result is passed back; the other calibrations' results are dropped and 0 is
        // returned.
        return KendrickReferenceCalibrate();
    case KENDRICK_QUICKCAL:
        KendrickQuickCalibrate();
        break;
    case KENDRICK_SAVE:
        save(KENDRICK_CSV_RELATIVE);
        break;
    case KENDRICK_SAVE2:
        save(KENDRICK_CSV_ABSOLUTE);
        break;
    case KENDRICK_SAVE3:
        save(KENDRICK_CSV_FULL);
        break;
    default:
        break;
    }
    return 0;
}

// Closing the panel window runs the same teardown as the CLOSE button; a resize redoes the layout.
int Kendrick_Callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        CloseKendrickWork();
    else if (event == ui::EVENT_PANEL_SIZE)
        layout(panel);
    return 0;
}

// The search starts from the hit stored in KENDRICK_SEARCHED. A hit becomes the current row and is
// stored, so the next press continues from it. No hit dims the search button until the text is
// edited again.
int k_search_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string text;
    ui::getCtrlString(panel, KENDRICK_STRING, text);
    const int hit = SearchKendrickRows(listLabels(panel), ui::ctrlInt(panel, KENDRICK_SEARCHED), text);
    if (hit < 0) {
        ui::setCtrlAttr(panel, KENDRICK_K_SEARCH, ui::Attr::Dimmed, 1);
        return 0;
    }
    ui::setCtrlIndex(panel, KENDRICK_NUMBER, hit);
    ui::setCtrlVal(panel, KENDRICK_SEARCHED, hit);
    return 0;
}

int k_string_callback(int panel, int, int event, void*, int, int) {
    // Editing the text resets the stored position to -1, so the next search starts over, and
    // enables the button again.
    if (event == ui::EVENT_COMMIT || event == ui::EVENT_VAL_CHANGED) {
        ui::setCtrlVal(panel, KENDRICK_SEARCHED, -1);
        ui::setCtrlAttr(panel, KENDRICK_K_SEARCH, ui::Attr::Dimmed, 0);
    }
    return 0;
}

int PetroCheckCallback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::setCtrlAttr(panel, PARENT_PTEXT, ui::Attr::Visible, ui::ctrlInt(panel, control) != 0 ? 1 : 0);
    return 0;
}
