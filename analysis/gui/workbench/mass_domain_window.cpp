/*
 * Runs the one mass-domain window. The global MassDomain view holds the masses, the intensities
 * and the range in view. display_mass_domain replaces that data and loads the window on first use.
 * display_spectrum redraws the relative intensities between low and high on a 0 to 100 axis,
 * retitles the window and refreshes the cursor read-out. Cursor moves and right-clicks go to the
 * view, which decides whether a redraw is needed. Closing the window or choosing Exit resets the
 * view and discards the panel, and Save writes the view through a replacing file.
 */
#include "analysis/gui/workbench/mass_domain_window.h"

#include "analysis/panels/deconv_panels.h"
#include "platform/runtime/popups.h"
#include "platform/text/replacing_file.h"
#include "platform/ui/fitted_panels.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

int MassDomainPanelHandle = 0;
MassDomainView MassDomain;

namespace {

constexpr int kRed = 0xFF0000;

// The read-out of cursor 1. A cursor outside the range in view (at 0 before the first move)
// is first put on the tallest point in view, so that the read-out names a mass of the spectrum.
void showCursor(int panel, const std::vector<float>& relative) {
    double x = 0, y = 0;
    ui::getGraphCursor(panel, MAIN_SPECTRUM, 1, x, y);
    // The negated test also catches an x that is not a number.
    if (!(x >= MassDomain.low && x <= MassDomain.high)) {
        int top = -1;
        for (int k = 0; k < MassDomain.count(); ++k)
            if (MassDomain.masses[k] >= MassDomain.low && MassDomain.masses[k] <= MassDomain.high &&
                (top < 0 || relative[k] > relative[top]))
                top = k;
        if (top >= 0) {
            x = MassDomain.masses[top];
            y = relative[top];
            ui::setGraphCursor(panel, MAIN_SPECTRUM, 1, x, y);
            // The cursor is read back so the read-out shows the position the graph reports, not
            // the one that was asked for.
            ui::getGraphCursor(panel, MAIN_SPECTRUM, 1, x, y);
        }
    }
    ui::setCtrlVal(panel, MAIN_COORDINATE, MassDomainCoordinateText(x, y));
}

// The graph takes the window's width and its height less the room of the read-out below it.
void layOut(int panel) {
    // A window 600 high and 800 wide gives a graph 500 high and 792 wide, with the read-out 516
    // below the graph's top. Windows under 150 high keep the graph 50 high.
    ui::Value h = 0, w = 0;
    ui::getPanelAttr(panel, ui::Attr::Height, h);
    ui::getPanelAttr(panel, ui::Attr::Width, w);
    if (const int* hh = std::get_if<int>(&h)) {
        const int height = std::max(*hh - 100, 50);
        ui::setCtrlAttr(panel, MAIN_SPECTRUM, ui::Attr::Height, height);
        ui::Value top = 0;
        ui::getCtrlAttr(panel, MAIN_SPECTRUM, ui::Attr::Top, top);
        if (const int* t = std::get_if<int>(&top))
            ui::setCtrlAttr(panel, MAIN_COORDINATE, ui::Attr::Top, *t + height + 16);
    }
    if (const int* ww = std::get_if<int>(&w))
        ui::setCtrlAttr(panel, MAIN_SPECTRUM, ui::Attr::Width, std::max(*ww - 8, 50));
}

void closeWindow() {
    // The view is reset along with the panel, so the next deconvolution starts from a fresh range.
    MassDomain = MassDomainView{};
    if (MassDomainPanelHandle > 0 && ui::isValidPanel(MassDomainPanelHandle))
        ui::discardPanel(MassDomainPanelHandle);
    // Zero is the "not loaded" mark that every check in this file tests for.
    MassDomainPanelHandle = 0;
}

} // namespace

void display_spectrum() {
    const int panel = MassDomainPanelHandle;
    if (panel <= 0 || !ui::isValidPanel(panel))
        return;
    // The relative values are computed once and shared with the cursor read-out, so both use the
    // same numbers.
    const std::vector<float> relative = MassDomain.Relative();
    // Every earlier plot is removed before drawing, so repeated redraws do not stack traces.
    ui::deleteGraphPlot(panel, MAIN_SPECTRUM, -1, true);
    ui::setAxisRange(panel, MAIN_SPECTRUM, ui::X_AXIS, ui::AXIS_MANUAL, MassDomain.low, MassDomain.high);
    ui::setAxisRange(panel, MAIN_SPECTRUM, ui::Y_AXIS, ui::AXIS_MANUAL, 0, 100);
    ui::setGraphAttr(panel, MAIN_SPECTRUM, ui::GraphAttr::XName, std::string("Mass"));
    ui::PlotOptions style;
    style.color = kRed;
    ui::plotXY(panel, MAIN_SPECTRUM, MassDomain.masses.data(), relative.data(), MassDomain.count(), style);
    char title[96];
    // snprintf cuts the title to fit the 96-byte buffer.
    std::snprintf(title, sizeof title, "Mass Domain: %d points, %.2f to %.2f", MassDomain.count(),
                  MassDomain.low, MassDomain.high);
    ui::setPanelAttr(panel, ui::Attr::Title, std::string(title));
    showCursor(panel, relative);
}

void display_mass_domain(std::vector<double> masses, std::vector<double> intensities) {
    // The view takes the new data even if the window cannot be loaded. Replace's result decides
    // only whether to draw.
    const bool drawable = MassDomain.Replace(std::move(masses), std::move(intensities));
    if (MassDomainPanelHandle <= 0 || !ui::isValidPanel(MassDomainPanelHandle)) {
        MassDomainPanelHandle = ui::loadPanel(0, kDeconvUir, DECONV_MAIN);
        // If loading fails, the handle stays 0 and nothing is drawn, so the next call tries to
        // load again.
        if (MassDomainPanelHandle <= 0) {
            MassDomainPanelHandle = 0;
            return;
        }
        ui::displayPanel(MassDomainPanelHandle);
        // Opened smaller than its resource where the screen is full, the window lays its plot
        // out to the room it has, so that the whole axis and every peak on it are in sight.
        ui::fitPanelToWindow(MassDomainPanelHandle);
    }
    if (drawable)
        display_spectrum();
}

// Cursor moves update the view and the read-out without redrawing. A right-click redraws only when
// the view reports that its range changed.
int Redisplay(int panel, int control, int event, void*, int, int) {
    double x = 0, y = 0;
    switch (event) {
    case ui::EVENT_VAL_CHANGED:
        ui::getGraphCursor(panel, control, 1, x, y);
        MassDomain.CursorMoved(x);
        ui::setCtrlVal(panel, MAIN_COORDINATE, MassDomainCoordinateText(x, y));
        break;
    case ui::EVENT_RIGHT_CLICK:
        ui::getGraphCursor(panel, control, 1, x, y);
        if (MassDomain.RightClick(x))
            display_spectrum();
        break;
    default:
        break;
    }
    return 0;
}

int PanelCallback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE) {
        closeWindow();
    } else if (event == ui::EVENT_PANEL_SIZE) {
        layOut(panel);
    }
    return 0;
}

void MainMenuCallback(int, int item, void*, int panel) {
    switch (item) {
    case MAINMENU_FILE_EXIT:
        closeWindow();
        break;
    case MAINMENU_FILE_SAVESPEC:
        SaveSpectrum();
        break;
    case MAINMENU_FILE_PRINT:
        ui::printGraph(panel, MAIN_SPECTRUM, true);
        break;
    default:
        break;
    }
}

int SaveMassDomainTo(const std::string& path) {
    text::ReplacingFile file(path);
    if (!file.write(MassDomainFileText(MassDomain, path)) || !file.commit()) {
        // errno is taken at once, before building the message can change it. A zero errno gives
        // the message without a reason.
        const int err = errno;
        ui::messagePopup("File Error",
                         "Cannot write " + path + (err ? std::string(": ") + std::strerror(err) : ""));
        return -1;
    }
    return 0;
}

void SaveSpectrum() {
    ui::FileRequest request{"Save File", "", "*.*", "*.*", ui::BUTTON_SAVE};
    std::string path;
    const int status = ui::fileSelectPopup(request, path);
    // Only an existing or a new file is written; any other status, such as cancel, writes nothing.
    if (status == ui::FILE_EXISTING || status == ui::FILE_NEW)
        SaveMassDomainTo(path);
}

// Only a commit hides the panel; the panel is kept loaded.
int CloseOption(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::hidePanel(panel);
    return 0;
}
