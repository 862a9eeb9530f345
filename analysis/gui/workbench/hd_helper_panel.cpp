/*
 * Drives the H/D helper panel from the peak-search lists of the peak-list panel. HDHelp discards
 * any earlier helper, loads a fresh one and reads the first count rows: m/z through SPt_tomass
 * with the slot's spectrum, and frequency, abundance and the RP value as stored. The helper's rows
 * and centre of mass come from these values and the slot's y_max. HDHelp_Delete removes checked
 * rows from the spectrum's peaks, the helper and all seven search lists together, then rebuilds
 * the helper and refreshes the second peak list. Save is forwarded to the second peak list's Save
 * button.
 */
#include "analysis/gui/workbench/hd_helper_panel.h"

#include "analysis/gui/workbench/list_items.h"
#include "analysis/gui/workbench/peak_list_commands.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/vuvarazi/hdhelper.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/hd_helper_list.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

int HdHelperPanelHandle = -1;

namespace {

// The handle is set to 0 after discarding, so a later call does not discard the same panel again.
void discardHelper() {
    if (HdHelperPanelHandle > 0)
        ui::discardPanel(HdHelperPanelHandle);
    HdHelperPanelHandle = 0;
}

// These lists hold one item per peak in the same order. Deleting the same index from each keeps
// their rows aligned with each other and with the helper.
constexpr int kSearchLists[] = {PEAKLIST_NUMBER,    PEAKLIST_MZ, PEAKLIST_FREQUENCY,
                                PEAKLIST_ABUNDANCE, PEAKLIST_SN, PEAKLIST_SCALED_ABUNDANCE,
                                PEAKLIST_RP};

} // namespace

void HDHelp(int count) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return;
    discardHelper();
    HdHelperPanelHandle = ui::loadPanel(0, kVuvaraziUir, HDHELPER);
    // A negative count gives an empty helper.
    std::vector<HdPeakRow> peaks(count > 0 ? count : 0);
    for (int i = 0; i < static_cast<int>(peaks.size()); ++i) {
        peaks[i].mz = SPt_tomass(ListItemValue(PeaklistPanelHandle, PEAKLIST_MZ, i), slot->spectrum);
        peaks[i].frequency = ListItemValue(PeaklistPanelHandle, PEAKLIST_FREQUENCY, i);
        peaks[i].height = ListItemValue(PeaklistPanelHandle, PEAKLIST_ABUNDANCE, i);
        peaks[i].fwhm = ListItemValue(PeaklistPanelHandle, PEAKLIST_RP, i);
    }
    for (const std::string& row : HdHelperRows(peaks, slot->y_max, PeakListScale()))
        ui::insertListItem(HdHelperPanelHandle, HDHELPER_NUMBER, -1, row, 0);
    ui::setCtrlVal(HdHelperPanelHandle, HDHELPER_COM, HdCentreOfMass(peaks, slot->y_max));
    ui::displayPanel(HdHelperPanelHandle);
}

int HDHelp_Delete(int panel) {
    SpectrumSlot* slot = PeakListSlotOrRefuse();
    if (!slot)
        return 0;
    int rows = 0;
    ui::getNumListItems(panel, HDHELPER_NUMBER, rows);
    // The index advances only past unchecked rows, because a deleted row lets the next one move
    // into its place. With rows a, b*, c*, d, e, b is deleted at 1, then c now sits at 1 and is
    // deleted too, and the loop finishes over d and e.
    for (int i = 0; i < rows;) {
        bool checked = false;
        ui::isListItemChecked(panel, HDHELPER_NUMBER, i, checked);
        if (!checked) {
            ++i;
            continue;
        }
        // The entry is found from the count before it goes down: the same peak as the row.
        RemovePeakForListRow(slot->spectrum, i, PeakListOrigin.reversed);
        ui::deleteListItem(panel, HDHELPER_NUMBER, i, 1);
        for (int list : kSearchLists)
            ui::deleteListItem(PeaklistPanelHandle, list, i, 1);
        --rows;
    }
    int count = 0;
    ui::getNumListItems(PeaklistPanelHandle, PEAKLIST_NUMBER, count);
    // HDHelp discards the helper and loads a new one for the remaining count. After this, a helper
    // handle passed in as panel no longer names a live panel.
    HDHelp(count);
    Update_Peaklist2(Peaklist2PanelHandle);
    return 0;
}

int HDHelpCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case HDHELPER_CLOSE:
        discardHelper();
        break;
    case HDHELPER_SAVE:
        // The request is forwarded as a commit of the Save button, and only while the second peak
        // list is loaded.
        if (Peaklist2PanelHandle > 0)
            PeakList2Callback(Peaklist2PanelHandle, PEAKLIST2_SAVE, ui::EVENT_COMMIT, nullptr, 0, 0);
        break;
    case HDHELPER_DELETE:
        HDHelp_Delete(panel);
        break;
    default:
        break;
    }
    return 0;
}

// The close box discards the helper and brings the second peak list up to date with any deletions.
int HDPanelCallback(int, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE) {
        discardHelper();
        if (Peaklist2PanelHandle > 0)
            Update_Peaklist2(Peaklist2PanelHandle);
    }
    return 0;
}
