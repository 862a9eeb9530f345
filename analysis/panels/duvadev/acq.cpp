/*
 * Defines the acquisition panel of duvadev.uir and registers its builder under kDuvadevUir during
 * static initialisation. Three local helpers shape rings, read-only integer counts and read-only
 * double times. buildAcq lays out the loop, table and event rings with their counts and timings,
 * read-only flag boxes and an LED, a row of five picture buttons built from a table, and a status
 * line. Panel events go to ACQCallback, and the panel uses the ACQMENU bar.
 */
#include "analysis/panels/duvadev/acq.h"

#include "analysis/panels/duvadev_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::ControlDef ring(int id, const char* name, const char* label, int top, int left, int width,
                    ui::CtrlCallback callback) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    c.width = width;
    c.callback = callback;
    return c;
}

// Counts are read-only, span ±2147483647 and start at 0.
ui::ControlDef count(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, 0, -2147483647, 2147483647, top, left);
    c.indicator = true;
    c.width = 90;
    return c;
}

// Times are read-only doubles that start at 0.0 and are 120 wide.
ui::ControlDef seconds(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeDoubleNumeric(id, name, label, 0.0, 6, top, left);
    c.indicator = true;
    c.width = 120;
    return c;
}

ui::PanelDef buildAcq() {
    ui::PanelDef p = ui::makePanel(ACQ, "ACQ", "QUARN Acquisition", 560, 330);
    p.callback = ACQCallback;
    p.menuBar = ACQMENU;
    auto& c = p.controls;
    c.push_back(ring(ACQ_LOOP, "ACQ_LOOP", "Major Loop", 30, 20, 220, LoopRingCallback));
    c.push_back(count(ACQ_LOOPCOUNT, "ACQ_LOOPCOUNT", "Count", 30, 260));
    c.push_back(ring(ACQ_TABLE, "ACQ_TABLE", "Event Tables", 90, 20, 220, TableRingCallback));
    c.push_back(count(ACQ_TABLECOUNT, "ACQ_TABLECOUNT", "Count", 90, 260));
    // The Events ring is made with no callback and gets EventListCallback just after. It is 330
    // wide, against 220 for the loop and table rings.
    ui::ControlDef events = ring(ACQ_EVENTS, "ACQ_EVENTS", "Events", 150, 20, 330, nullptr);
    events.callback = EventListCallback;
    c.push_back(events);
    c.push_back(count(ACQ_EXPCOUNT, "ACQ_EXPCOUNT", "Experiment Count", 30, 400));
    c.push_back(seconds(ACQ_LENGTH, "ACQ_LENGTH", "Event Length", 90, 400));
    c.push_back(seconds(ACQ_START, "ACQ_START", "Event Start", 150, 400));
    // Excitation, Detection and the LED are indicators, so they show state without letting the
    // user change it.
    ui::ControlDef excite = ui::makeCheckBox(ACQ_EXCITATION, "ACQ_EXCITATION", "Excitation", 205, 20);
    excite.indicator = true;
    c.push_back(excite);
    ui::ControlDef detect = ui::makeCheckBox(ACQ_DETECTION, "ACQ_DETECTION", "Detection", 205, 130);
    detect.indicator = true;
    c.push_back(detect);
    ui::ControlDef led = ui::makeControl(ACQ_LED, "ACQ_LED", ui::CtrlKind::Led, "Disabled", 205, 250);
    led.indicator = true;
    c.push_back(led);
    // Each row becomes a picture button at top 245. Left grows by 105 per button, giving left
    // edges 20, 125, 230, 335 and 440 with a 10-pixel gap between the 95-wide buttons.
    const struct {
        int id;
        const char* name;
        const char* label;
        ui::CtrlCallback callback;
    } buttons[] = {{ACQ_DATABUTTON, "ACQ_DATABUTTON", "Data", DataButtonCallback},
                   {ACQ_DETECTBUTTON, "ACQ_DETECTBUTTON", "Detection", DetectButtonCallback},
                   {ACQ_EXCITEBUTTON, "ACQ_EXCITEBUTTON", "Excitation", ExciteButtonCallback},
                   {ACQ_TRIGGERBUTTON, "ACQ_TRIGGERBUTTON", "Triggers", TriggerButtonCallback},
                   {ACQ_VOLTAGEBUTTON, "ACQ_VOLTAGEBUTTON", "Voltages", VoltageButtonCallback}};
    int left = 20;
    for (const auto& b : buttons) {
        ui::ControlDef button =
            ui::makeControl(b.id, b.name, ui::CtrlKind::PictureButton, b.label, 245, left);
        button.callback = b.callback;
        button.width = 95;
        c.push_back(button);
        left += 105;
    }
    // The status line spans left 20 to 540 within the 560-wide panel and starts empty.
    ui::ControlDef status =
        ui::makeControl(ACQ_STATUS_BOX, "ACQ_STATUS_BOX", ui::CtrlKind::TextMessage, "", 295, 20);
    status.type = ui::ValueType::String;
    status.value = std::string();
    status.width = 520;
    c.push_back(status);
    return p;
}

ui::PanelRegistrar reg(kDuvadevUir, &buildAcq);

} // namespace
