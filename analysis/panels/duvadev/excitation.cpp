/*
 * Builds the read-only Excitation tab page of INSTRUMENT and hands its builder to the duvadev
 * resource file's registrar. buildExcitation lays the controls out in rows at tops 40, 95, 150,
 * 205, 260 and 315, mostly in columns 20, 200 and 380. It uses the shared page_controls builders,
 * so each value box is an indicator; light adds the two LED indicators for the memory warnings.
 */
#include "analysis/panels/duvadev/excitation.h"

#include "analysis/panels/duvadev/page_controls.h"
#include "analysis/panels/duvadev_panels.h"

namespace {

using duvadev::integer;
using duvadev::real;

// Sets the indicator flag on a plain LED, as page_controls does for its value boxes, so the
// warning is shown but not edited.
ui::ControlDef light(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Led, label, top, left);
    c.indicator = true;
    return c;
}

ui::PanelDef buildExcitation() {
    ui::PanelDef p = duvadev::page(EXCITATION, "EXCITATION", "Excitation");
    auto& c = p.controls;
    // The ring takes its first item, Chirp (0), as its value; its item values are ints, so ring
    // does not switch it to the Double type.
    c.push_back(duvadev::ring(EXCITATION_MODE, "EXCITATION_MODE", "Excitation Mode",
                              {{"Chirp", 0}, {"SWIFT", 1}, {"Single Frequency", 2}, {"MS/MS", 3}}, 40, 20));
    // The fourth argument of real is the number of decimals shown, so Amplitude shows 3 while
    // Length (s) further down shows 6.
    c.push_back(real(EXCITATION_AMPLITUDE, "EXCITATION_AMPLITUDE", "Amplitude", 3, 40, 200));
    c.push_back(real(EXCITATION_OUTFILTER, "EXCITATION_OUTFILTER", "Filter Frequency", 1, 40, 380));
    c.push_back(real(EXCITATION_STARTFREQ, "EXCITATION_STARTFREQ", "Start Frequency", 2, 95, 20));
    c.push_back(real(EXCITATION_ENDFREQ, "EXCITATION_ENDFREQ", "End Frequency", 2, 95, 200));
    c.push_back(real(EXCITATION_CHIRPRATE, "EXCITATION_CHIRPRATE", "Sweep Rate (Hz/us)", 1, 95, 380));
    c.push_back(real(EXCITATION_CLOCKRATE, "EXCITATION_CLOCKRATE", "Clock Rate (Hz)", 1, 150, 20));
    c.push_back(real(EXCITATION_NICLOCKRATE, "EXCITATION_NICLOCKRATE", "NI Clock Rate (Hz)", 1, 150, 200));
    c.push_back(real(EXCITATION_SFELENGTH, "EXCITATION_SFELENGTH", "Length (s)", 6, 150, 380));
    c.push_back(integer(EXCITATION_MSMS_DATACOUNT, "EXCITATION_MSMS_DATACOUNT", "MS/MS Data Count", 205, 20));
    c.push_back(real(EXCITATION_MSMS_BANDWIDTH, "EXCITATION_MSMS_BANDWIDTH", "MS/MS Bandwidth", 1, 205, 200));
    c.push_back(real(EXCITATION_MSMS_CUTOFF, "EXCITATION_MSMS_CUTOFF", "MS/MS Freq. Cutoff", 2, 205, 380));
    // The SWIFT file name is a String control holding an empty string. shown widens it from the
    // default 120 to 250, so from left 20 it ends at 270, before the Load button at left 290.
    ui::ControlDef swift = ui::makeControl(EXCITATION_SWIFTFILE, "EXCITATION_SWIFTFILE", ui::CtrlKind::String,
                                           "SWIFT File", 260, 20);
    swift.type = ui::ValueType::String;
    swift.value = std::string();
    c.push_back(duvadev::shown(swift, 250));
    c.push_back(ui::makeButton(EXCITATION_LOADSWIFT, "EXCITATION_LOADSWIFT", "Load", 260, 290));
    c.push_back(integer(EXCITATION_LOOPS, "EXCITATION_LOOPS", "Loops", 260, 380));
    c.push_back(integer(EXCITATION_DATACOUNT, "EXCITATION_DATACOUNT", "Waveform Points", 315, 20));
    c.push_back(integer(EXCITATION_WAVES_AVAIL, "EXCITATION_WAVES_AVAIL", "Free Pages", 315, 160));
    c.push_back(integer(EXCITATION_MEM_AVAIL, "EXCITATION_MEM_AVAIL", "Memory Available", 315, 300));
    c.push_back(light(EXCITATION_PAGE0WARN, "EXCITATION_PAGE0WARN", "Page 0", 315, 440));
    c.push_back(light(EXCITATION_TOTMEMWARN, "EXCITATION_TOTMEMWARN", "Memory Full", 315, 510));
    c.push_back(duvadev::current(EXCITATION_CURRENT, "EXCITATION_CURRENT"));
    return p;
}

// Constructed during static initialization, handing buildExcitation to the registrar keyed by
// kDuvadevUir.
ui::PanelRegistrar reg(kDuvadevUir, &buildExcitation);

} // namespace
