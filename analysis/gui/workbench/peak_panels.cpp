/*
 * Runs peak searches and shows their results in two panels. The hidden PEAKLIST holds one list
 * control per column; each item's label is formatted text and its value a raw number. PEAKLIST2
 * holds one formatted row per peak. FindPeaksCommand checks the slot, loads fresh panels and runs
 * the m/z or the mass-list search. settle then stores the peaks in the record, notes the source in
 * PeakListOrigin, and has FillPeakLists build every column before appending them. Later commands
 * compare PeakListOrigin's slot and path with the slot table to refuse a closed or reused
 * spectrum. DiscardPeakPanels keeps a copy of the open rows before discarding the panels.
 */
#include "analysis/gui/workbench/peak_panels.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/peaks/peak_list_row.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/text/number_format.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// -1 before the first load and 0 after a discard. Checks here treat both as no panel.
int PeaklistPanelHandle = -1;
int Peaklist2PanelHandle = -1;
PeakListSource PeakListOrigin;
// Set only when both panels were valid at a discard, so a later discard without panels keeps the
// earlier copy.
std::optional<std::vector<PeakListRowTexts>> ClosedPeakListRows;

namespace {

// A ratio that stays finite when the divisor is 0 (no maximum, no width).
double ratio(double a, double b) {
    // 400 over 0.002 gives 200000. A divisor of 0 gives 0.
    return b != 0 ? a / b : 0.0;
}

// Remembers which spectrum the lists now show.
void rememberListSource(const SpectrumRecord& record, bool reversed) {
    // Reset first, so a record outside the slot table leaves slot -1 and an empty path.
    PeakListOrigin = PeakListSource{};
    PeakListOrigin.reversed = reversed;
    for (int i = 0; i < kSlotCount; ++i) {
        // Matches by address, so only the record held in a slot counts, never a copy of it.
        if (&panels[i].spectrum == &record) {
            PeakListOrigin.slot = i;
            PeakListOrigin.path = record.path;
        }
    }
}

// The items of the hidden lists and of the PEAKLIST2 rows, gathered a column at a time and
// appended whole, one call a list, however many peaks there are.
struct PeakListItems {
    // Each vector feeds one list control, and rows feeds PEAKLIST2. All get one entry per peak,
    // except sn, which a mass-list search leaves empty.
    std::vector<ui::ListEntry> number, mz, frequency, abundance, scaled, rp, sn, rows;

    void appendTo(int peaklistPanel, int peaklist2Panel) const {
        const std::pair<int, const std::vector<ui::ListEntry>*> lists[] = {
            {PEAKLIST_NUMBER, &number}, {PEAKLIST_MZ, &mz},   {PEAKLIST_FREQUENCY, &frequency},
            {PEAKLIST_ABUNDANCE, &abundance}, {PEAKLIST_SCALED_ABUNDANCE, &scaled},
            {PEAKLIST_RP, &rp},         {PEAKLIST_SN, &sn}};
        for (const auto& [control, items] : lists)
            ui::insertListItems(peaklistPanel, control, -1, *items);
        ui::insertListItems(peaklist2Panel, PEAKLIST2_NUMBER, -1, rows);
    }
};

void loadPeakPanels() {
    // Any earlier pair is discarded, its rows kept, before a new pair is loaded.
    DiscardPeakPanels();
    PeaklistPanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST);
    Peaklist2PanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST2);
}

void storePeaks(SpectrumRecord& record, const std::vector<FoundPeak>& found) {
    record.peaks.clear();
    record.peaks.reserve(found.size());
    for (const FoundPeak& p : found)
        record.peaks.push_back(p.entry);
    // peak_count is kept equal to the number of stored peaks.
    record.peak_count = static_cast<int>(record.peaks.size());
}

// What the search result means for the record and the user; returns the search result.
int settle(SpectrumRecord& record, const PeakSearchOutcome& outcome, int peaklistPanel, int peaklist2Panel,
           double spectrumMax, double scale, bool profile) {
    if (outcome.badRange) {
        ui::messagePopup("Operator Error", "Incorrect Mass Range");
        record.peaks.clear();
        record.peak_count = 0;
        // Returning 0 makes FindPeaksCommand report no peaks and discard the panels.
        return 0;
    }
    if (outcome.result < 0) {
        ui::messagePopup("Operator Error",
                         "The noise of the search range lies above the abundance threshold, so no "
                         "peaks were searched. The peak list was not changed.");
        // The record and the panels are left as they were.
        return outcome.result;
    }
    storePeaks(record, outcome.peaks);
    // A search of a spectrum lists from its last peak, so the list counts as reversed; a mass-list
    // search does not.
    rememberListSource(record, !profile);
    FillPeakLists(peaklistPanel, peaklist2Panel, outcome.peaks, spectrumMax, scale, PeakSearch.PeakMzDecimals,
                  profile);
    return outcome.result;
}

} // namespace

std::optional<std::vector<PeakListRowTexts>> OpenPeakListRows() {
    if (!ui::isValidPanel(Peaklist2PanelHandle) || !ui::isValidPanel(PeaklistPanelHandle))
        return std::nullopt;
    int rows = 0, mzRows = 0, abundanceRows = 0;
    ui::getNumListItems(Peaklist2PanelHandle, PEAKLIST2_NUMBER, rows);
    ui::getNumListItems(PeaklistPanelHandle, PEAKLIST_MZ, mzRows);
    ui::getNumListItems(PeaklistPanelHandle, PEAKLIST_SCALED_ABUNDANCE, abundanceRows);
    // The shortest of the three lists bounds the rows, so no list is read past its end.
    rows = std::min({rows, mzRows, abundanceRows});
    std::vector<PeakListRowTexts> out(static_cast<std::size_t>(std::max(rows, 0)));
    for (int i = 0; i < rows; ++i) {
        PeakListRowTexts& r = out[static_cast<std::size_t>(i)];
        ui::getLabelFromIndex(PeaklistPanelHandle, PEAKLIST_MZ, i, r.mz);
        ui::getLabelFromIndex(PeaklistPanelHandle, PEAKLIST_SCALED_ABUNDANCE, i, r.scaledAbundance);
    }
    // Open panels with empty lists give an empty vector, not nothing.
    return out;
}

void DiscardPeakPanels() {
    // The search submission can still send the list after its window was closed.
    if (auto rows = OpenPeakListRows())
        ClosedPeakListRows = std::move(rows);
    if (PeaklistPanelHandle > 0)
        ui::discardPanel(PeaklistPanelHandle);
    if (Peaklist2PanelHandle > 0)
        ui::discardPanel(Peaklist2PanelHandle);
    // Both handles become 0 even when they were -1.
    PeaklistPanelHandle = 0;
    Peaklist2PanelHandle = 0;
}

double PeakListScale() {
    double scale = 1.0;
    // 1 when the ANALYZE panel is not loaded.
    if (AnalyzePanelHandle > 0 && ui::isValidPanel(AnalyzePanelHandle))
        ui::getCtrlDouble(AnalyzePanelHandle, ANALYZE_SCALE, scale);
    return scale;
}

SpectrumSlot* PeakListSlotOrRefuse() {
    const int i = PeakListOrigin.slot;
    // The same file opened again in the same slot still passes. Another file in that slot fails on
    // the path.
    if (i < 0 || i >= kSlotCount || !panels[i].in_use || panels[i].spectrum.path != PeakListOrigin.path) {
        ui::messagePopup("Operator Error", "The spectrum this peak list was made from has been closed.");
        return nullptr;
    }
    return &panels[i];
}

double PeakListSpectrumMaximum() {
    // Uses the current slot, not the slot the list came from.
    if (CurrentSlotIndex >= 0 && CurrentSlotIndex < kSlotCount)
        return panels[CurrentSlotIndex].y_max;
    return ReferenceIntensityMax;
}

void FillPeakLists(int peaklistPanel, int peaklist2Panel, const std::vector<FoundPeak>& peaks,
                   double spectrumMax, double scale, int mzDecimals, bool profile) {
    const int count = static_cast<int>(peaks.size());
    PeakListItems items;
    for (int row = 0; row < count; ++row) {
        // With 3 peaks from a spectrum search, rows 0, 1 and 2 show peaks 2, 1 and 0. The NUMBER
        // value k + 1 keeps the scan-order index.
        const int k = profile ? row : count - 1 - row; // index of the peak in scan order
        const PeakEntry& p = peaks[k].entry;
        const double frequency = peaks[k].frequency;
        const double relative = ratio(100 * p.height, spectrumMax);
        const double resolvingPower = ratio(p.mz, p.fwhm);
        items.number.push_back({std::to_string(row + 1), k + 1});
        // A spectrum search stores the apex here, and Update_Peaklist2 later passes it through
        // SPt_tomass.
        items.mz.push_back({text::formatFixed(p.mz, 6), profile ? p.mz : p.apex});
        items.frequency.push_back({text::formatFixed(frequency, 6), frequency});
        // The label is a percent of the maximum, but the value stays the raw height. With a height
        // of 50, a maximum of 200 and a scale of 2, the labels are 25 and 100 and both values are
        // 50.
        items.abundance.push_back({text::formatFixed(relative, 6), p.height});
        items.scaled.push_back({text::formatFixed(scale * p.height, 6), p.height});
        // The label is the resolving power, and the value is the width that Update_Peaklist2
        // divides by.
        items.rp.push_back({text::formatFixed(resolvingPower, 6), p.fwhm});
        if (!profile)
            items.sn.push_back({text::formatFixed(p.sn, 6), p.sn});
        const PeakListColumns columns{row + 1,          p.mz,           frequency, relative,
                                      scale * p.height, resolvingPower, p.sn};
        items.rows.push_back(
            {profile ? PeakListRow(columns, 4, false) : PeakListRow(columns, mzDecimals), k + 1});
    }
    items.appendTo(peaklistPanel, peaklist2Panel);
}

int FindPeaks(SpectrumRecord& record, int peaklistPanel, int peaklist2Panel) {
    const double spectrumMax = PeakListSpectrumMaximum();
    // Notches are read only when a current slot exists.
    const NotchTable notches = CurrentSlotIndex >= 0 ? ReadAnalyzeNotches() : NotchTable{};
    const double scale = PeakListScale();
    PeakSearchOutcome outcome;
    {
        // The search lets the interface run while it reads the record: nothing may close or
        // change the spectrum meanwhile.
        ui::BusyGuard busy;
        // Events are processed during the search, and the busy guard covers only that span.
        outcome = SearchPeaks(record, PeakSearch, notches, [] { ui::processSystemEvents(); });
    }
    return settle(record, outcome, peaklistPanel, peaklist2Panel, spectrumMax, scale, false);
}

int FindPeaksProfile(SpectrumRecord& record, int peaklistPanel, int peaklist2Panel) {
    const double spectrumMax = PeakListSpectrumMaximum();
    const double scale = PeakListScale();
    // The mass-list search uses no notches and processes no events.
    const PeakSearchOutcome outcome = SearchPeaksProfile(record, PeakSearch, spectrumMax);
    return settle(record, outcome, peaklistPanel, peaklist2Panel, spectrumMax, scale, true);
}

int FillInPeakPanel(SpectrumRecord& record) {
    loadPeakPanels();
    rememberListSource(record, false);
    // The smaller of peak_count and the stored count, so a count larger than the list is never
    // read past.
    const int count = std::min<int>(record.peak_count, static_cast<int>(record.peaks.size()));
    PeakListItems items;
    for (int i = 0; i < count; ++i) {
        const PeakEntry& p = record.peaks[i];
        const double resolvingPower = ratio(p.apex, p.fwhm);
        // Unlike FillPeakLists, NUMBER values here start at 0.
        items.number.push_back({std::to_string(i + 1), i});
        items.abundance.push_back({text::formatFixed(p.height, 6), p.height});
        items.scaled.push_back({text::formatFixed(p.height, 6), p.height});
        // The MZ value is the apex rounded down: 401.73 gives 401.
        items.mz.push_back({text::formatFixed(p.apex, 6), std::floor(p.apex)});
        items.rp.push_back({text::formatFixed(resolvingPower, 6), p.fwhm});
        items.frequency.push_back({text::formatFixed(p.spare, 6), p.spare});
        // Every row gets the same S/N of 12 in the hidden list, while PEAKLIST2's row gets 0.
        items.sn.push_back({text::formatFixed(12, 6), 12.0});
        const PeakListColumns columns{i + 1, p.apex, p.spare, p.height, p.height, resolvingPower, 0};
        items.rows.push_back({PeakListRow(columns, 4, false), i});
    }
    items.appendTo(PeaklistPanelHandle, Peaklist2PanelHandle);
    if (count > 0) {
        ui::displayPanel(Peaklist2PanelHandle);
    } else {
        ui::messagePopup("Peak Find Results", "No Peaks Found in Search Region");
        // An empty list shows the message and discards the fresh panels.
        DiscardPeakPanels();
    }
    return 0;
}

SpectrumSlot* SlotForPeakSearch() {
    SpectrumSlot* slot = CurrentSlotOrRefuse();
    if (!slot)
        return nullptr;
    SpectrumRecord& record = slot->spectrum;
    // A peak-list spectrum shows its stored peaks, and the null return stops the caller.
    if (slot->x_unit == XUNIT_PEAK_LIST) {
        FillInPeakPanel(record);
        return nullptr;
    }
    if (record.domain != DOMAIN_FREQUENCY && record.domain != DOMAIN_FREQUENCY_MZ &&
        record.domain != DOMAIN_MASS_LIST) {
        ui::messagePopup("Operator Error", "Not in Mass/Frequency Domain\n Peak Finding Not Allowed");
        return nullptr;
    }
    return slot;
}

void FindPeaksCommand() {
    SpectrumSlot* found = SlotForPeakSearch();
    if (!found)
        return;
    SpectrumSlot& slot = *found;
    SpectrumRecord& record = slot.spectrum;
    // The kHz unit is refused with a message, and any other unit except the two m/z units returns
    // silently. The wait cursor is set only after these checks.
    if (slot.x_unit == XUNIT_FREQUENCY_KHZ) {
        ui::messagePopup("Error Message", "Frequency domain peak finding not available now.");
        return;
    }
    if (slot.x_unit != XUNIT_MZ && slot.x_unit != XUNIT_MASS_LIST_MZ)
        return;
    ui::setWaitCursor(true);
    loadPeakPanels();
    const int count = slot.x_unit == XUNIT_MZ
                          ? FindPeaks(record, PeaklistPanelHandle, Peaklist2PanelHandle)
                          : FindPeaksProfile(record, PeaklistPanelHandle, Peaklist2PanelHandle);
    // A negative result was already reported by settle, so PEAKLIST2 is not displayed.
    if (count > 0) {
        ui::displayPanel(Peaklist2PanelHandle);
    } else if (count == 0) {
        ui::messagePopup("Peak Find Results", "No Peaks Found in Search Region");
        DiscardPeakPanels();
    }
    ui::setWaitCursor(false);
}

// Ignores every event of the hidden panel.
int PeakListCallback(int, int, int, void*, int, int) {
    return 0;
}
