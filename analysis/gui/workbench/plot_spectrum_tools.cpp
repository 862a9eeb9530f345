#include "analysis/gui/workbench/plot_spectrum_tools.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/deconvolution_progress.h"
#include "analysis/gui/workbench/mass_domain_window.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/deconv_panels.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/mass_limit_ladder.h"
#include "analysis/tools/plotwindow/peak_report.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "analysis/workbench/display/screen_view.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/text/printf_text.h"
#include "platform/text/replacing_file.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <map>

double BackgroundLevel = 0;
int DeconvOptionsPanelHandle = 0;
int TransformOptionsPanelHandle = 0;

std::function<void(int panel)> TransformOptionsWait = [](int panel) {
    ui::displayPanel(panel);
    ui::Value visible = 1;
    while (ui::isValidPanel(panel) && ui::getPanelAttr(panel, ui::Attr::Visible, visible) == 0 &&
           std::get<int>(visible) != 0)
        ui::delay(0.02);
};

namespace {

constexpr int kBlue = 0x0000FF;
constexpr int kRed = 0xFF0000;
constexpr const char* kRefusal = "Operator Error";

// By plot panel: the labels its last deconvolution drew (the next run replaces them), and what
// its centroid/area reports drew since the last refused one (a refusal takes them away, so that
// no earlier report stands under it as if it were the answer).
std::map<int, std::vector<int>> deconvolutionLabels;
std::map<int, std::vector<int>> reportDrawings;

void deletePlots(int panel, std::vector<int>& plots) {
    for (int plot : plots)
        ui::deleteGraphPlot(panel, PLOTPANEL_GRAPH, plot, false);
    if (!plots.empty())
        ui::refreshGraph(panel, PLOTPANEL_GRAPH);
    plots.clear();
}

// The slot whose window the menu belongs to and that window's displayed points.
struct WindowPoints {
    int slot = -1;
    int panel = 0;
    DisplayedPoints points;
    const SpectrumSlot* s = nullptr;
};

// Rebuilds the displayed points of the window `panel` (and the screen-view arrays from them).
// nullopt, with a message, when the window has no spectrum or shows no data. With `waiting`,
// the points are built on the worker pool (a display of millions takes a moment) while
// `waiting` runs on this one every few hundredths of a second, with the number of points; it
// returns false to stop the building, and nullopt comes back without a message. The screen-view
// arrays are then left to the caller, which sets them from the points once it is through with
// them (a display of millions is not copied while the caller works on it).
std::optional<WindowPoints> windowPoints(int panel, int minimum,
                                         const std::function<bool(int points)>& waiting = {}) {
    WindowPoints w;
    w.slot = SlotOfPlotPanel(panel);
    if (w.slot < 0 || !PlotPanelOf(w.slot))
        return std::nullopt;
    w.panel = panel;
    w.s = &panels[w.slot];
    if (!PlotUnitHasMassAxis(w.s->x_unit)) {
        // A list's m/z axis reads like a spectrum's: the message says what the plot is.
        const std::string what = w.s->x_unit == XUNIT_CHROMATOGRAM ? "a chromatogram"
                                 : PlotUnitIsList(w.s->x_unit)     ? "a list of peaks"
                                                                   : "not a spectrum";
        ui::messagePopup(kRefusal, "This plot is " + what +
                                       ", not a spectrum of data points: the spectrum tools need a "
                                       "spectrum shown in m/z, data points, time or frequency.");
        return std::nullopt;
    }
    const SpectrumSlot& s = *w.s;
    if (waiting) {
        std::atomic<bool> stop{false};
        const double first = s.shown_first, last = s.shown_last;
        auto built = std::async(std::launch::async, [&s, &stop, first, last] {
            return BuildDisplayedPoints(s.spectrum, first, last, stop);
        });
        const double span = last - first + 1;
        const int estimate = span > 0 && span < 2e9 ? static_cast<int>(span) : 0;
        try {
            while (built.wait_for(kDeconvolutionPollInterval) != std::future_status::ready)
                if (!stop.load() && !waiting(estimate))
                    stop.store(true);
        } catch (...) {
            stop.store(true);
            built.wait();
            throw;
        }
        w.points = built.get();
        if (stop.load())
            return std::nullopt;
    } else {
        w.points = BuildDisplayedPoints(s.spectrum, s.shown_first, s.shown_last);
    }
    if (w.points.count() < minimum) {
        ui::messagePopup(kRefusal, "The window shows too few data points for this command.");
        return std::nullopt;
    }
    if (!waiting)
        SetScreenView(w.points.x, w.points.y);
    return w;
}

double plotX(const WindowPoints& w, double mz) {
    return MzToPlotX(mz, w.s->x_unit, w.s->spectrum);
}

int drawLine(const WindowPoints& w, double mz1, double y1, double mz2, double y2, int color) {
    return ui::plotLine(w.panel, PLOTPANEL_GRAPH, plotX(w, mz1), y1, plotX(w, mz2), y2, color);
}

// The background level across the window: blue, dashed and two pixels wide over the trace, so
// that it stands out from the trace's baseline noise it runs through.
int drawBackgroundLine(const WindowPoints& w, double level) {
    const int line = drawLine(w, w.points.x.front(), level, w.points.x.back(), level, kBlue);
    if (line > 0) {
        ui::setPlotAttr(w.panel, PLOTPANEL_GRAPH, line, ui::PlotAttr::LineStyle, ui::LINE_DASH);
        ui::setPlotAttr(w.panel, PLOTPANEL_GRAPH, line, ui::PlotAttr::Thickness, 2);
    }
    return line;
}

int drawText(const WindowPoints& w, double mz, double y, const std::string& text) {
    ui::TextOptions o;
    o.color = kBlue;
    o.backColor = ui::kColorTransparent;
    o.keepInPlotArea = true; // readable at the tallest peak, beside its neighbours, after zooms
    return ui::plotText(w.panel, PLOTPANEL_GRAPH, plotX(w, mz), y, text, o);
}

// The two cursors of the window as m/z, ordered.
std::optional<std::pair<double, double>> cursorSpan(const WindowPoints& w) {
    double x1 = 0, x2 = 0, y = 0;
    if (ui::getGraphCursor(w.panel, PLOTPANEL_GRAPH, 1, x1, y) != 0 ||
        ui::getGraphCursor(w.panel, PLOTPANEL_GRAPH, 2, x2, y) != 0)
        return std::nullopt;
    const auto m1 = CursorToMz(x1, w.s->x_unit, w.s->spectrum);
    const auto m2 = CursorToMz(x2, w.s->x_unit, w.s->spectrum);
    if (!m1 || !m2)
        return std::nullopt;
    return std::make_pair(std::min(*m1, *m2), std::max(*m1, *m2));
}

void setBackground(const WindowPoints& w, double lo, double hi) {
    const auto level = BackgroundBetween(w.points.x, w.points.y, lo, hi);
    if (!level) {
        ui::messagePopup(kRefusal, "No displayed point lies between the cursors.");
        return;
    }
    const int line = drawBackgroundLine(w, *level);
    // The level the user is asked about, in the question's title: near the foot of a tall
    // spectrum the line lies a few pixels above the axis.
    if (ui::confirmPopup(text::printfString("Background level %.6g", *level), "Background Setting OK?")) {
        BackgroundLevel = *level;
    } else {
        if (line > 0)
            ui::deleteGraphPlot(w.panel, PLOTPANEL_GRAPH, line, true);
        BackgroundLevel = 0;
    }
}

void report(const WindowPoints& w, double lo, double hi) {
    const double b = BackgroundLevel;
    const auto r = CentroidAndArea(w.points.x, w.points.y, lo, hi, b);
    std::vector<int>& drawn = reportDrawings[w.panel];
    if (!r) {
        deletePlots(w.panel, drawn);
        ui::messagePopup(kRefusal, NoCentroidAreaMessage(w.points.x, w.points.y, lo, hi, b));
        return;
    }
    for (int plot : {drawBackgroundLine(w, b), drawLine(w, r->centroid, 0, r->centroid, r->height, kBlue),
                     drawText(w, r->centroid, 0.95 * r->height, CentroidText(r->centroid)),
                     drawText(w, r->centroid, 0.9 * r->height, AreaText(r->area))})
        if (plot > 0)
            drawn.push_back(plot);
}

double deconvolutionFactor() {
    if (DeconvOptionsPanelHandle > 0 && ui::isValidPanel(DeconvOptionsPanelHandle))
        return ui::ctrlDouble(DeconvOptionsPanelHandle, OPTIONS_THRESHOLD);
    return 4;
}

double massAccuracy() {
    if (TransformOptionsPanelHandle > 0 && ui::isValidPanel(TransformOptionsPanelHandle))
        return ui::ctrlDouble(TransformOptionsPanelHandle, TRANSFORM_ACCURACY);
    return 100.0;
}

int loadOnce(int& handle, int panelId) {
    if (handle <= 0 || !ui::isValidPanel(handle))
        handle = ui::loadPanel(0, kDeconvUir, panelId);
    return handle;
}

} // namespace

void PlotSpectrumAnalysisCallback(int, int item, void*, int panel) {
    if (item != PLOTMENU_SPECTRUM_BACKGROUND && item != PLOTMENU_SPECTRUM_REPORT)
        return;
    auto w = windowPoints(panel, 2);
    if (!w)
        return;
    const auto span = cursorSpan(*w);
    if (!span)
        return;
    if (item == PLOTMENU_SPECTRUM_BACKGROUND)
        setBackground(*w, span->first, span->second);
    else
        report(*w, span->first, span->second);
}

int SaveDisplayedSpectrumTo(int plotPanel, const std::string& path) {
    // A list plot (peak list, mass list, chromatogram) is saved as the pairs it shows.
    std::optional<WindowPoints> w;
    const int slot = SlotOfPlotPanel(plotPanel);
    if (slot >= 0 && PlotPanelOf(slot) && PlotUnitIsList(panels[slot].x_unit)) {
        w.emplace();
        w->slot = slot;
        w->panel = plotPanel;
        w->s = &panels[slot];
        w->points = DisplayedListPoints(panels[slot]);
        if (w->points.count() < 1) {
            ui::messagePopup(kRefusal, "The window shows too few data points for this command.");
            return -1;
        }
    } else {
        w = windowPoints(plotPanel, 1);
    }
    if (!w)
        return -1;
    std::string text;
    text.reserve(static_cast<std::size_t>(w->points.count()) * 32);
    char line[96];
    for (int i = 0; i < w->points.count(); ++i) {
        std::snprintf(line, sizeof line, "  %f        %f\n", w->points.x[i],
                      static_cast<double>(w->points.y[i]));
        text += line;
    }
    text::ReplacingFile file(path);
    if (!file.write(text) || !file.commit()) {
        const int err = errno;
        ui::messagePopup("File Error",
                         "Cannot write " + path + (err ? std::string(": ") + std::strerror(err) : ""));
        return -1;
    }
    return 0;
}

void PlotSpectrumSaveCallback(int, int item, void*, int panel) {
    if (item != PLOTMENU_SPECTRUM_SAVE || SlotOfPlotPanel(panel) < 0)
        return;
    ui::FileRequest request{"Save File", "", "*.*", "*.*", ui::BUTTON_SAVE};
    std::string path;
    const int status = ui::fileSelectPopup(request, path);
    if (status == ui::FILE_EXISTING || status == ui::FILE_NEW)
        SaveDisplayedSpectrumTo(panel, path);
}

void PlotSpectrumZdetCallback(int, int item, void*, int panel) {
    if (item != PLOTMENU_SPECTRUM_ZDETERMINE)
        return;
    ui::WaitCursor wait;
    auto w = windowPoints(panel, 2);
    if (!w)
        return;
    const ChargeAndMassResult r = ChargeAndMass(w->points.x, w->points.y);
    const double first = w->points.x.front(), last = w->points.x.back();
    drawLine(*w, first, r.noise.mean, last, r.noise.mean, kBlue);
    drawLine(*w, first, r.noise.threshold, last, r.noise.threshold, kRed);
    drawText(*w, r.mz, r.labelHeight, ChargeAndMassLabel(r));
}

void PlotSpectrumDeconvCallback(int, int item, void*, int panel) {
    DeconvolutionSettings settings;
    switch (item) {
    case PLOTMENU_SPECTRUM_DECONV_LOWZ:
        settings.mode = DeconvolutionMode::WellResolved;
        break;
    case PLOTMENU_SPECTRUM_DECONV_HIGHZ:
        settings.mode = DeconvolutionMode::PoorlyResolved;
        break;
    case PLOTMENU_SPECTRUM_DECONV_MIXED:
        settings.mode = DeconvolutionMode::Mixed;
        break;
    default:
        return;
    }
    if (ui::isBusy() || SlotOfPlotPanel(panel) < 0)
        return;
    if (settings.mode == DeconvolutionMode::PoorlyResolved) {
        const int options = loadOnce(TransformOptionsPanelHandle, DECONV_TRANSFORM);
        if (options <= 0)
            return;
        TransformOptionsWait(options);
        if (!ui::isValidPanel(options))
            return;
        settings.maxMassKDa = ui::ctrlDouble(options, TRANSFORM_MAXMASS);
    }
    settings.snFactor = deconvolutionFactor();
    settings.accuracyPpm = massAccuracy();

    ui::WaitCursor wait;
    std::optional<WindowPoints> w;
    DeconvolutionResult result;
    {
        // The panel shows how far the run has come from the start, the building of the
        // displayed points included, and its Stop acts throughout.
        ui::BusyGuard busy;
        DeconvolutionProgressPanel progress(busy);
        w = windowPoints(panel, 3, [&](int points) { return progress.update({0, points, 0, 1}); });
        if (!w)
            return;
        result = DeconvolveDisplayed(w->points.x, w->points.y, settings,
                                     [&](const DeconvolutionProgress& p) { return progress.update(p); });
    }
    SetScreenView(std::move(w->points.x), std::move(w->points.y));
    if (!ui::isValidPanel(panel))
        return;
    const std::string leftOut = StatesAboveCandidatesNote(result);
    if (result.masses.empty()) {
        // Nothing replaces the last run's labels and mass spectrum: both stay. A run the user
        // stopped before it found anything needs no word.
        if (DeconvolutionStopFlag != 0 && result.error.empty() && leftOut.empty())
            return;
        std::string why = result.error;
        if (why.empty())
            why = leftOut.empty() ? "No peak above the S/N threshold could be given a charge." : leftOut;
        ui::messagePopup("Deconvolution", why);
        return;
    }
    std::vector<int>& labels = deconvolutionLabels[panel];
    deletePlots(panel, labels);
    for (const ClusterLabel& label : result.labels) {
        const int plot = drawText(*w, label.mz, label.intensity, ChargeLabelText(label.mz, label.charge));
        if (plot > 0)
            labels.push_back(plot);
    }
    display_mass_domain(std::move(result.masses), std::move(result.intensities));
    if (!leftOut.empty())
        ui::messagePopup("Deconvolution", leftOut);
    const std::string cut = UpperMassLimitNote(result.labelsAboveMassLimit, static_cast<int>(result.labels.size()),
                                               result.heaviestAboveLimitKDa, settings.maxMassKDa);
    if (!cut.empty())
        ui::messagePopup("Deconvolution", cut);
}

void PlotSpectrumDeconOptionCallback(int, int item, void*, int) {
    if (item != PLOTMENU_SPECTRUM_OPTION)
        return;
    if (loadOnce(DeconvOptionsPanelHandle, DECONV_OPTIONS) > 0)
        ui::displayPanel(DeconvOptionsPanelHandle);
}
