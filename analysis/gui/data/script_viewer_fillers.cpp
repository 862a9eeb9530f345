// The rings, the timing controls and the Excitation, Triggers and Voltage pages.
#include "analysis/gui/data/script_viewer_fillers.h"

#include "analysis/data/arb_memory.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/script_viewer.h"
#include "analysis/panels/duvadev/acq.h"
#include "analysis/panels/duvadev/excitation.h"
#include "analysis/panels/duvadev/instrument.h"
#include "analysis/panels/duvadev/trigger.h"
#include "analysis/panels/duvadev/voltage.h"
#include "platform/ui/panels.h"

#include <algorithm>

namespace {

// The loop and table whose lists the TABLE and EVENTS rings hold.
int ShownLoopIndex = -1;
// Both stay -1 until Reset_Table_Ring and Reset_Event_Ring set them from the rings; ShownTable
// checks them against the current root, so stale values give null, not a bad record.
int ShownTableIndex = -1;

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

// Voltages that the file's sequencer does not have.
bool voltageAbsent(int n) {
    // For example, voltage 10 is absent unless the sequencer is 160-bit, and voltage 5 is absent
    // on a 32-bit one.
    return (n >= 9 && !Bits160Flag) || (Bits32Flag && n >= 3 && n <= 8);
}

// Writes one excitation's values, with frequencies as m/z when ScriptUnitsFlag is 1, then dims
// what its mode does not use. Reset_Excite_Panel has undimmed every control first, so only dims
// are needed here; the three MS/MS controls stay live only in MSMS mode.
void fillExcitation(int page, const ExciteRecord& x) {
    const bool mz = ScriptUnitsFlag == 1;
    ui::setCtrlVal(page, EXCITATION_STARTFREQ, mz ? ScriptMz(x.low_frequency) : x.low_frequency);
    ui::setCtrlVal(page, EXCITATION_ENDFREQ, mz ? ScriptMz(x.high_frequency) : x.high_frequency);
    ui::setCtrlVal(page, EXCITATION_MODE, static_cast<int>(x.mode));
    ui::setCtrlVal(page, EXCITATION_AMPLITUDE, static_cast<double>(x.amplitude));
    ui::setCtrlVal(page, EXCITATION_OUTFILTER, x.filter);
    ui::setCtrlVal(page, EXCITATION_SFELENGTH, x.length);
    const int msms[] = {EXCITATION_MSMS_DATACOUNT, EXCITATION_MSMS_BANDWIDTH, EXCITATION_MSMS_CUTOFF};
    auto dimAll = [&](std::initializer_list<int> controls, bool withMsms) {
        for (int c : controls)
            dim(page, c, true);
        if (withMsms)
            for (int c : msms)
                dim(page, c, true);
    };
    switch (x.mode) {
    case EXCITE_SINGLE_FREQ:
        ui::setCtrlVal(page, EXCITATION_CLOCKRATE, x.clock_rate);
        dimAll({EXCITATION_CHIRPRATE, EXCITATION_SWIFTFILE, EXCITATION_ENDFREQ}, true);
        break;
    case EXCITE_CHIRP:
        ui::setCtrlVal(page, EXCITATION_CHIRPRATE, static_cast<double>(x.sweep_rate));
        ui::setCtrlVal(page, EXCITATION_CLOCKRATE, x.clock_rate);
        dimAll({EXCITATION_SWIFTFILE, EXCITATION_SFELENGTH}, true);
        break;
    case EXCITE_SWIFT:
        // Twice the SWIFT record's sample rate, or 10000000 with no record: a rate of 2500000
        // shows 5000000.
        ui::setCtrlVal(page, EXCITATION_CLOCKRATE, x.swift ? 2 * x.swift->sample_rate : 10000000.0);
        ui::setCtrlVal(page, EXCITATION_SWIFTFILE, x.swift ? x.swift->file_name : std::string());
        dimAll({EXCITATION_CLOCKRATE, EXCITATION_SFELENGTH, EXCITATION_STARTFREQ, EXCITATION_ENDFREQ,
                EXCITATION_CHIRPRATE},
               true);
        break;
    case EXCITE_MSMS:
        if (x.msms) {
            // The clock shown is twice the MS/MS bandwidth, so 1000000 shows 2000000; with no
            // record these values are left as they were.
            ui::setCtrlVal(page, EXCITATION_CLOCKRATE, 2 * x.msms->bandwidth);
            ui::setCtrlVal(page, EXCITATION_MSMS_DATACOUNT, x.msms->data_count);
            ui::setCtrlVal(page, EXCITATION_MSMS_BANDWIDTH, x.msms->bandwidth);
            ui::setCtrlVal(page, EXCITATION_MSMS_CUTOFF, x.msms->cutoff);
        }
        dimAll({EXCITATION_CLOCKRATE, EXCITATION_SFELENGTH, EXCITATION_SWIFTFILE, EXCITATION_CHIRPRATE},
               false);
        break;
    default:
        break;
    }
}

} // namespace

// The table at ShownLoopIndex and ShownTableIndex in the current root, or null if either is out of
// range or no script is loaded.
TableRecord* ShownTable() {
    if (!ExperimentRoot || ShownLoopIndex < 0 ||
        ShownLoopIndex >= static_cast<int>(ExperimentRoot->loops.size()))
        return nullptr;
    auto& tables = ExperimentRoot->loops[ShownLoopIndex].tables;
    return ShownTableIndex >= 0 && ShownTableIndex < static_cast<int>(tables.size())
               ? &tables[ShownTableIndex]
               : nullptr;
}

EventRecord* ShownEvent(int index) {
    TableRecord* table = ShownTable();
    // Null for indices outside the shown table and when no table is shown.
    if (!table || index < 0 || index >= static_cast<int>(table->events.size()))
        return nullptr;
    return &table->events[index];
}

int SelectedEventIndex() {
    // A negative ring index, as with no selection, becomes 0.
    return std::max(ui::ctrlIndex(AcqPanelHandle, ACQ_EVENTS), 0);
}

// Reads the LOOP ring's selection, records it as current_loop, lists that loop's tables and shows
// the first one's repeat count.
void Reset_Table_Ring() {
    ShownLoopIndex = ExperimentRoot ? std::max(ui::ctrlIndex(AcqPanelHandle, ACQ_LOOP), 0) : -1;
    ui::clearListCtrl(AcqPanelHandle, ACQ_TABLE);
    // No loops (index 0 not below size 0) sets ShownLoopIndex to -1 and the count to 0, so
    // ShownTable is null downstream.
    if (ExperimentRoot && ShownLoopIndex < static_cast<int>(ExperimentRoot->loops.size())) {
        ExperimentRoot->current_loop = ShownLoopIndex;
        const auto& tables = ExperimentRoot->loops[ShownLoopIndex].tables;
        for (std::size_t i = 0; i < tables.size(); ++i)
            ui::insertListItem(AcqPanelHandle, ACQ_TABLE, -1, tables[i].name, static_cast<int>(i));
        ui::setCtrlVal(AcqPanelHandle, ACQ_TABLECOUNT, tables.empty() ? 0 : tables[0].repeat_count);
    } else {
        ShownLoopIndex = -1;
        ui::setCtrlVal(AcqPanelHandle, ACQ_TABLECOUNT, 0);
    }
    Reset_Event_Ring();
}

void Reset_Event_Ring() {
    // Always at least 0, so with an empty TABLE ring ShownTable still returns null through its
    // size check.
    ShownTableIndex = std::max(ui::ctrlIndex(AcqPanelHandle, ACQ_TABLE), 0);
    ui::clearListCtrl(AcqPanelHandle, ACQ_EVENTS);
    if (const TableRecord* table = ShownTable())
        for (std::size_t i = 0; i < table->events.size(); ++i) {
            const EventRecord& e = table->events[i];
            // The raw script text stands in for events without a label.
            ui::insertListItem(AcqPanelHandle, ACQ_EVENTS, -1, e.label.empty() ? e.raw : e.label,
                               static_cast<int>(i));
        }
    // Timing and every page are repainted for event 0, the head of the new list.
    Reset_Timing_Panel(0);
    Reset_Panels(0, ScriptVersion);
}

// The start time sums the durations of the enabled events before index: durations 2, 3, 5 with the
// second disabled give 2 for index 2. Without an event every value is 0.
void Reset_Timing_Panel(int index) {
    const EventRecord* event = ShownEvent(index);
    double start = 0;
    if (event)
        for (int i = 0; i < index; ++i)
            if (const EventRecord* before = ShownEvent(i); before->disabled == 0)
                start += before->duration;
    ui::setCtrlVal(AcqPanelHandle, ACQ_START, start);
    ui::setCtrlVal(AcqPanelHandle, ACQ_EXPCOUNT, ExperimentRoot ? ExperimentRoot->expcount : 0);
    ui::setCtrlVal(AcqPanelHandle, ACQ_LENGTH, event ? event->duration : 0.0);
    ui::setCtrlVal(AcqPanelHandle, ACQ_DETECTION, event && event->detect ? 1 : 0);
    ui::setCtrlVal(AcqPanelHandle, ACQ_EXCITATION, event && event->excite ? 1 : 0);
}

void Reset_Panels(int index, double version) {
    Reset_Detection(index, version);
    Reset_Excite_Panel(index);
    Reset_Trigger_Panel(index);
    Reset_Voltage_Panel(index);
}

// Newer versions call the filler of each set digitizer flag, and each returns early unless its own
// page is the one kept; version 3 or lower always uses the DETECTION filler.
void Reset_Detection(int index, double version) {
    if (version > 3) {
        if (NiDigitizerFlag)
            Reset_NI_Detect_Panel(index);
        if (TekDigitizerFlag)
            Reset_TEK_Detect_Panel(index);
        if (HpDigitizerFlag)
            Reset_HP_Detect_Panel(index);
    } else {
        Reset_Detect_Panel(index);
    }
}

// The first argument is ignored; every kept page and ACQ's two switches are dimmed or undimmed
// together, and the LED lights when the event is disabled.
void DimPanel(int, int disabled) {
    for (int page : {DetectPageHandle, ExcitePageHandle, TriggerPageHandle, VoltagePageHandle})
        if (page > 0)
            ui::setPanelAttr(page, ui::Attr::Dimmed, disabled ? 1 : 0);
    dim(AcqPanelHandle, ACQ_EXCITATION, disabled);
    dim(AcqPanelHandle, ACQ_DETECTION, disabled);
    ui::setCtrlVal(AcqPanelHandle, ACQ_LED, disabled ? 1 : 0);
}

void Reset_Excite_Panel(int index) {
    const int page = ExcitePageHandle;
    if (page <= 0)
        return;
    EventRecord* event = ShownEvent(index);
    ui::setCtrlVal(page, EXCITATION_CURRENT, event ? event->label : std::string());
    // No event or no excitation dims all listed controls and stops; otherwise all are undimmed for
    // fillExcitation to dim again by mode.
    const bool none = !event || !event->excite;
    for (int c : {EXCITATION_MODE, EXCITATION_AMPLITUDE, EXCITATION_STARTFREQ, EXCITATION_ENDFREQ,
                  EXCITATION_OUTFILTER, EXCITATION_SWIFTFILE, EXCITATION_CHIRPRATE, EXCITATION_CLOCKRATE,
                  EXCITATION_SFELENGTH, EXCITATION_LOOPS, EXCITATION_MSMS_BANDWIDTH,
                  EXCITATION_MSMS_DATACOUNT, EXCITATION_MSMS_CUTOFF})
        dim(page, c, none);
    if (none)
        return;
    // The data count is this event's wave size; the memory lights are recomputed over the whole
    // script on each repaint, and their messages shown.
    ui::setCtrlVal(page, EXCITATION_DATACOUNT, static_cast<double>(Compute_Wave_Size(*event)));
    ArbMemoryLights lights;
    ReadReport report;
    Check_Total_Mem_Use(*ExperimentRoot, lights, report);
    ShowReaderMessages(report);
    ui::setCtrlVal(page, EXCITATION_WAVES_AVAIL, lights.waves_avail);
    ui::setCtrlVal(page, EXCITATION_PAGE0WARN, lights.page0_warning ? 1 : 0);
    ui::setCtrlVal(page, EXCITATION_TOTMEMWARN, lights.total_warning ? 1 : 0);
    ui::setCtrlVal(page, EXCITATION_LOOPS, static_cast<int>(event->excite->loops));
    fillExcitation(page, *event->excite);
}

void Reset_Trigger_Panel(int index) {
    const int page = TriggerPageHandle;
    if (page <= 0)
        return;
    const EventRecord* event = ShownEvent(index);
    ui::setCtrlVal(page, TRIGGER_CURRENT, event ? event->label : std::string());
    // Without an event every line is cleared to 0.
    for (int line = 1; line <= kScriptTriggers; ++line)
        ui::setCtrlVal(page, TriggerControlOf(line), event ? static_cast<int>(event->triggers[line - 1]) : 0);
}

void Reset_Voltage_Panel(int index) {
    const int page = VoltagePageHandle;
    if (page <= 0)
        return;
    const EventRecord* event = ShownEvent(index);
    ui::setCtrlVal(page, VOLTAGE_CURRENT, event ? event->label : std::string());
    for (int n = 1; n <= kScriptVoltages; ++n) {
        ui::setCtrlVal(page, VoltControlOf(n), event ? static_cast<double>(event->voltages[n - 1]) : 0.0);
        ui::setCtrlVal(page, VoltSetControlOf(n), event ? static_cast<int>(event->voltage_set[n - 1]) : 0);
        // A table's first event sets every voltage, so its marks say nothing.
        dim(page, VoltSetControlOf(n), index == 0 || voltageAbsent(n));
    }
}

// Puts the table's events in the EVENTS ring's order, where each item's value is an index into
// table->events. Values 2, 0, 1 give old[2], old[0], old[1], and the values are then reset to 0,
// 1, 2 so they match positions again.
void Store_Table_Events() {
    TableRecord* table = ShownTable();
    if (!table)
        return;
    int count = 0;
    ui::getNumListItems(AcqPanelHandle, ACQ_EVENTS, count);
    // A ring that does not list exactly this table's events leaves the table untouched.
    if (count != static_cast<int>(table->events.size()))
        return;
    std::vector<EventRecord> ordered;
    std::vector<bool> taken(table->events.size(), false);
    for (int i = 0; i < count; ++i) {
        ui::Value v;
        // A value that is not an int counts as -1, which leaves the table as it was.
        ui::getValueFromIndex(AcqPanelHandle, ACQ_EVENTS, i, v);
        const int at = std::holds_alternative<int>(v) ? std::get<int>(v) : -1;
        if (at < 0 || at >= count || taken[at])
            return; // not an order of this table's events
        taken[at] = true;
        ordered.push_back(table->events[at]);
    }
    // Records are copied into ordered, and the table is replaced only once every index has checked
    // out.
    table->events = std::move(ordered);
    for (int i = 0; i < count; ++i) { // the ring's values follow the records to their places
        std::string label;
        ui::getLabelFromIndex(AcqPanelHandle, ACQ_EVENTS, i, label);
        ui::replaceListItem(AcqPanelHandle, ACQ_EVENTS, i, label, i);
    }
}
