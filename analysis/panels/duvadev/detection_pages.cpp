/*
 * Builds four detection pages of duvadev.uir and registers each builder under kDuvadevUir during
 * static initialisation. Each page opens with the same four controls from commonControls, then
 * adds its own rings, numbers and a duvadev::current control. Ring item lists come from small
 * factories. The bandwidth factories format their labels through FrequencyItemLabel, which has
 * external linkage.
 */
#include "analysis/panels/duvadev/detection_pages.h"

#include "analysis/panels/duvadev/page_controls.h"
#include "analysis/panels/duvadev_panels.h"

#include <cmath>
#include <cstdio>

// Picks the unit by strict thresholds: above 999999 gives MHz, above 2500 gives KHz, otherwise Hz,
// always with two decimals. So 10240000 becomes "10.24 MHz", 5000 becomes "5.00 KHz", and 2500
// stays "2500.00 Hz".
std::string FrequencyItemLabel(double hz) {
    char text[64];
    if (hz > 999999)
        std::snprintf(text, sizeof text, "%.2f MHz", hz / 1000000.0);
    else if (hz > 2500)
        std::snprintf(text, sizeof text, "%.2f KHz", hz / 1000.0);
    else
        std::snprintf(text, sizeof text, "%.2f Hz", hz);
    return text;
}

namespace {

using duvadev::check;
using duvadev::integer;
using duvadev::real;
using duvadev::ring;

// Mode values 0 to 2 follow list order.
std::vector<ui::ItemDef> modes() {
    return {{"Direct", 0}, {"Heterodyne", 1}, {"Centered Heterodyne", 2}};
}

// Seventeen sizes from 2^8 to 2^24, each valued at its count. Labels shrink by shifting: 256 stays
// "256", 1024 becomes "1K" and 16777216 becomes "16M".
std::vector<ui::ItemDef> dataCounts() {
    std::vector<ui::ItemDef> items;
    for (int bits = 8; bits <= 24; ++bits) {
        const int n = 1 << bits;
        items.push_back({n >= 1 << 20 ? std::to_string(n >> 20) + "M"
                         : n >= 1024  ? std::to_string(n >> 10) + "K"
                                      : std::to_string(n),
                         n});
    }
    return items;
}

// Item i is labelled 20480000 / 2^i Hz but valued i - 1, an index. So i = 1 gives "10.24 MHz" with
// value 0, and i = 2 gives "5.12 MHz" with value 1.
std::vector<ui::ItemDef> hpBandwidths() {
    std::vector<ui::ItemDef> items;
    for (int i = 1; i <= kHpBandwidthItems; ++i)
        items.push_back({FrequencyItemLabel(20480000.0 / std::ldexp(1.0, i)), i - 1});
    return items;
}

// Unlike hpBandwidths, each value is the frequency itself. i = 0 gives 32000000 ("32.00 MHz") and
// i = 1 gives 16000000 ("16.00 MHz").
std::vector<ui::ItemDef> niBandwidths() {
    std::vector<ui::ItemDef> items;
    for (int i = 0; i < kNiBandwidthItems; ++i) {
        const double hz = 64000000.0 / std::ldexp(1.0, i + 1);
        items.push_back({FrequencyItemLabel(hz), hz});
    }
    return items;
}

// Sixteen ranges, valued 0 to 15.
std::vector<ui::ItemDef> hpAmplitudes() {
    std::vector<ui::ItemDef> items;
    for (int i = 0; i < 16; ++i)
        items.push_back({"Range " + std::to_string(i), i});
    return items;
}

std::vector<ui::ItemDef> apodizations() {
    return {{"None", 0}};
}

std::vector<ui::ItemDef> plusMinus() {
    return {{"+", 0}, {"-", 1}};
}

// The controls every detection page starts with: MODE 2, REFFREQ 3, FILTERFREQ 4, DATACOUNT 5.
void commonControls(ui::PanelDef& p, const std::string& prefix) {
    // Names join the page prefix and a suffix, so prefix "DETECT_HP" gives "DETECT_HP_MODE". Each
    // page's enum must leave ids 2 to 5 for these controls.
    auto name = [&](const char* n) { return prefix + n; };
    p.controls.push_back(ring(2, name("_MODE").c_str(), "Detection Mode", modes(), 40, 20, 180));
    p.controls.push_back(real(3, name("_REFFREQ").c_str(), "Ref. Frequency (Hz)", 1, 100, 20));
    p.controls.push_back(real(4, name("_FILTERFREQ").c_str(), "Filter Frequency (Hz)", 1, 160, 20));
    p.controls.push_back(ring(5, name("_DATACOUNT").c_str(), "Data Count", dataCounts(), 220, 20, 120));
}

ui::PanelDef buildDetection() {
    ui::PanelDef p = duvadev::page(DETECTION, "DETECTION", "Detection");
    commonControls(p, "DETECTION");
    auto& c = p.controls;
    // These are appended after the common four, so this page carries both the ring bandwidth and
    // amplitude from hpBandwidths and hpAmplitudes and their numeric counterparts.
    c.push_back(ring(DETECTION_APODIZATION, "DETECTION_APODIZATION", "Apodization", apodizations(), 280, 20));
    c.push_back(ring(DETECTION_HP_BW, "DETECTION_HP_BW", "Bandwidth for HP", hpBandwidths(), 40, 300));
    c.push_back(real(DETECTION_BANDWIDTH, "DETECTION_BANDWIDTH", "Bandwidth for Tek", 1, 100, 300));
    c.push_back(ring(DETECTION_HP_AMP, "DETECTION_HP_AMP", "Amplitude for HP", hpAmplitudes(), 160, 300));
    c.push_back(real(DETECTION_AMPLITUDE, "DETECTION_AMPLITUDE", "Amplitude for Tek", 3, 220, 300));
    c.push_back(ring(DETECTION_PLUS_MINUS, "DETECTION_PLUS_MINUS", "Side", plusMinus(), 280, 300, 60));
    c.push_back(duvadev::current(DETECTION_CURRENT, "DETECTION_CURRENT"));
    return p;
}

ui::PanelDef buildDetectHp() {
    ui::PanelDef p = duvadev::page(DETECT_HP, "DETECT_HP", "Detection HP");
    commonControls(p, "DETECT_HP");
    auto& c = p.controls;
    c.push_back(integer(DETECT_HP_PROCESSCOUNT, "DETECT_HP_PROCESSCOUNT", "Process Count", 280, 20));
    c.push_back(
        ring(DETECT_HP_APODIZATION, "DETECT_HP_APODIZATION", "Apodization", apodizations(), 280, 300));
    c.push_back(ring(DETECT_HP_BW, "DETECT_HP_BW", "Bandwidth for HP", hpBandwidths(), 40, 300));
    c.push_back(ring(DETECT_HP_AMP, "DETECT_HP_AMP", "Amplitude", hpAmplitudes(), 100, 300));
    c.push_back(ring(DETECT_HP_PLUS_MINUS, "DETECT_HP_PLUS_MINUS", "Side", plusMinus(), 160, 300, 60));
    c.push_back(duvadev::current(DETECT_HP_CURRENT, "DETECT_HP_CURRENT"));
    return p;
}

ui::PanelDef buildDetectTek() {
    ui::PanelDef p = duvadev::page(DETECT_TEK, "DETECT_TEK", "Detection Tek");
    commonControls(p, "DETECT_TEK");
    auto& c = p.controls;
    c.push_back(integer(DETECT_TEK_PROCESSCOUNT, "DETECT_TEK_PROCESSCOUNT", "Process Count", 280, 20));
    c.push_back(
        ring(DETECT_TEK_APODIZATION, "DETECT_TEK_APODIZATION", "Apodization", apodizations(), 280, 300));
    c.push_back(real(DETECT_TEK_BANDWIDTH, "DETECT_TEK_BANDWIDTH", "Bandwidth for Tek", 1, 40, 300));
    c.push_back(real(DETECT_TEK_AMPLITUDE, "DETECT_TEK_AMPLITUDE", "Amplitude", 3, 100, 300));
    c.push_back(duvadev::current(DETECT_TEK_CURRENT, "DETECT_TEK_CURRENT"));
    return p;
}

ui::PanelDef buildDetectNi() {
    ui::PanelDef p = duvadev::page(DETECT_NI, "DETECT_NI", "Detecttion NI");
    commonControls(p, "DETECT_NI");
    auto& c = p.controls;
    // Data Available takes top 280, which pushes Process Count down to 330.
    c.push_back(integer(DETECT_NI_DATA_AVAIL, "DETECT_NI_DATA_AVAIL", "Data Available", 280, 20));
    c.push_back(integer(DETECT_NI_PROCESSCOUNT, "DETECT_NI_PROCESSCOUNT", "Process Count", 330, 20));
    c.push_back(
        ring(DETECT_NI_APODIZATION, "DETECT_NI_APODIZATION", "Apodization", apodizations(), 280, 300));
    // Uses niBandwidths, whose values are frequencies rather than the index values of
    // hpBandwidths.
    c.push_back(ring(DETECT_NI_BW, "DETECT_NI_BW", "Bandwidth", niBandwidths(), 40, 300));
    c.push_back(real(DETECT_NI_AMP, "DETECT_NI_AMP", "Amplitude", 3, 100, 300));
    c.push_back(ring(DETECT_NI_PLUS_MINUS, "DETECT_NI_PLUS_MINUS", "Side", plusMinus(), 160, 300, 60));
    c.push_back(duvadev::current(DETECT_NI_CURRENT, "DETECT_NI_CURRENT"));
    c.push_back(check(DETECT_NI_AUTOSTORE, "DETECT_NI_AUTOSTORE", "Auto Store", 220, 300));
    ui::ControlDef file = ui::makeControl(DETECT_NI_FILENAME, "DETECT_NI_FILENAME", ui::CtrlKind::String,
                                          "File Name", 220, 420);
    file.type = ui::ValueType::String;
    file.value = std::string();
    c.push_back(duvadev::shown(file, 150));
    // Pick is made without a callback argument.
    c.push_back(ui::makeButton(DETECT_NI_PICK, "DETECT_NI_PICK", "Pick", 330, 300));
    c.push_back(check(DETECT_NI_OVERRIDE, "DETECT_NI_OVERRIDE", "Override", 330, 420));
    return p;
}

// Each registrar adds one page builder under kDuvadevUir during static initialisation.
ui::PanelRegistrar regHp(kDuvadevUir, &buildDetectHp);
ui::PanelRegistrar regDetection(kDuvadevUir, &buildDetection);
ui::PanelRegistrar regTek(kDuvadevUir, &buildDetectTek);
ui::PanelRegistrar regNi(kDuvadevUir, &buildDetectNi);

} // namespace
