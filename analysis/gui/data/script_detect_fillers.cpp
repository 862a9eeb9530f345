// The detection pages: one filler per digitizer's page. Each fills its page only when the
// viewer kept it, and writes the bandwidth its digitizer implies back into the detection.
#include "analysis/gui/data/script_viewer.h"
#include "analysis/gui/data/script_viewer_fillers.h"
#include "analysis/panels/duvadev/detection_pages.h"
#include "analysis/panels/duvadev/instrument.h"
#include "analysis/panels/duvadev_panels.h"
#include "platform/ui/panels.h"

#include <cmath>

namespace {

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

void undim(int panel, std::initializer_list<int> controls) {
    for (int c : controls)
        dim(panel, c, false);
}

// The common start of every detection filler: the disabled state, the event's label, every
// data control dimmed, then mode, reference frequency and data count. Returns the detection
// to show on `panelId`'s page, or null when that page is not kept or the event does not detect.
DetectRecord* startPage(int index, int panelId, int currentControl, int lastControl) {
    const int page = DetectPageHandle;
    if (page <= 0 || ui::panelIdOf(page) != panelId)
        return nullptr;
    EventRecord* event = ShownEvent(index);
    const int disabled = event ? event->disabled : 0;
    ui::setCtrlVal(InstrumentPanelHandle, INSTRUMENT_DISABLE, disabled);
    DimPanel(page, disabled);
    ui::setCtrlVal(page, currentControl, event ? event->label : std::string());
    for (int c = 2; c <= lastControl; ++c)
        if (c != currentControl)
            dim(page, c, true);
    if (!event || !event->detect)
        return nullptr;
    DetectRecord& d = *event->detect;
    ui::setCtrlVal(page, 2, static_cast<int>(d.mode)); // MODE
    ui::setCtrlVal(page, 3, d.reference_frequency);    // REFFREQ
    ui::setCtrlVal(page, 5, d.data_count);             // DATACOUNT selects the item of that count
    return &d;
}

// The HP digitizer's controls: amplitude and bandwidth indices, the centre frequency of a
// centred heterodyne detection, and the bandwidth the index gives.
void showHp(int page, DetectRecord& d, int ampRing, int bwRing, int plusMinus, int refFreq) {
    undim(page, {ampRing, bwRing});
    ui::setCtrlAttr(page, refFreq, ui::Attr::Label, std::string("Center (Hz)"));
    if (d.mode == SCRIPT_CENTRED_HETERODYNE)
        undim(page, {plusMinus, refFreq});
    ui::setCtrlVal(page, ampRing, static_cast<int>(d.hp_amplitude_index));
    ui::setCtrlVal(page, bwRing, static_cast<int>(d.hp_bandwidth_index));
    d.bandwidth = HpBandwidth(d.hp_bandwidth_index) * (d.mode == SCRIPT_CENTRED_HETERODYNE ? 2 : 1);
}

} // namespace

void Reset_Detect_Panel(int index) {
    DetectRecord* d = startPage(index, DETECTION, DETECTION_CURRENT, DETECTION_CURRENT);
    if (!d)
        return;
    const int page = DetectPageHandle;
    undim(page, {DETECTION_MODE, DETECTION_DATACOUNT, DETECTION_APODIZATION});
    if (TekDigitizerFlag) {
        undim(page, {DETECTION_BANDWIDTH, DETECTION_AMPLITUDE});
        ui::setCtrlAttr(page, DETECTION_REFFREQ, ui::Attr::Label, std::string("Reference (Hz)"));
        if (d->mode == SCRIPT_HETERODYNE)
            undim(page, {DETECTION_REFFREQ});
        ui::setCtrlVal(page, DETECTION_AMPLITUDE, static_cast<double>(d->amplitude));
        ui::setCtrlVal(page, DETECTION_BANDWIDTH,
                       ScriptUnitsFlag == 1 ? ScriptMz(d->bandwidth) : d->bandwidth);
    }
    if (HpDigitizerFlag)
        showHp(page, *d, DETECTION_HP_AMP, DETECTION_HP_BW, DETECTION_PLUS_MINUS, DETECTION_REFFREQ);
}

void Reset_HP_Detect_Panel(int index) {
    DetectRecord* d = startPage(index, DETECT_HP, DETECT_HP_CURRENT, DETECT_HP_CURRENT);
    if (!d)
        return;
    const int page = DetectPageHandle;
    undim(page, {DETECT_HP_MODE, DETECT_HP_DATACOUNT, DETECT_HP_PROCESSCOUNT, DETECT_HP_APODIZATION});
    if (HpDigitizerFlag)
        showHp(page, *d, DETECT_HP_AMP, DETECT_HP_BW, DETECT_HP_PLUS_MINUS, DETECT_HP_REFFREQ);
}

void Reset_TEK_Detect_Panel(int index) {
    if (startPage(index, DETECT_TEK, DETECT_TEK_CURRENT, DETECT_TEK_CURRENT))
        undim(DetectPageHandle,
              {DETECT_TEK_MODE, DETECT_TEK_DATACOUNT, DETECT_TEK_PROCESSCOUNT, DETECT_TEK_APODIZATION});
}

void Reset_NI_Detect_Panel(int index) {
    DetectRecord* d = startPage(index, DETECT_NI, DETECT_NI_CURRENT, DETECT_NI_OVERRIDE);
    if (!d)
        return;
    const int page = DetectPageHandle;
    undim(page, {DETECT_NI_MODE, DETECT_NI_DATACOUNT, DETECT_NI_DATA_AVAIL, DETECT_NI_PROCESSCOUNT,
                 DETECT_NI_APODIZATION, DETECT_NI_AUTOSTORE, DETECT_NI_FILENAME, DETECT_NI_PICK,
                 DETECT_NI_AMP, DETECT_NI_BW});
    ui::setCtrlAttr(page, DETECT_NI_REFFREQ, ui::Attr::Label, std::string("Center (Hz)"));
    if (d->mode == SCRIPT_CENTRED_HETERODYNE)
        undim(page, {DETECT_NI_PLUS_MINUS, DETECT_NI_REFFREQ});
    ui::setCtrlVal(page, DETECT_NI_AMP, static_cast<double>(d->amplitude));
    ui::setCtrlVal(page, DETECT_NI_BW, d->bandwidth);
    if (d->mode == SCRIPT_CENTRED_HETERODYNE) {
        d->bandwidth = 64000000.0 / std::ldexp(1.0, d->hp_bandwidth_index + 1) * 2;
    } else {
        ui::Value item;
        if (ui::getValueFromIndex(page, DETECT_NI_BW, d->hp_bandwidth_index, item) == ui::UIE_OK &&
            std::holds_alternative<double>(item))
            d->bandwidth = std::get<double>(item) / 2;
    }
}
