// The mass-domain window MAIN, its menu bar, the Deconvolute Options and Transform Options
// panels and the panel of a deconvolution at work, of "deconv.uir".
#include "analysis/gui/workbench/deconvolution_progress.h"
#include "analysis/gui/workbench/mass_domain_window.h"
#include "analysis/panels/deconv_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

// Builds the mass-domain window. Its menuBar id MAINMENU must equal the id buildMainMenu gives the
// bar, because the two are registered separately below.
ui::PanelDef buildMain() {
    ui::PanelDef p = ui::makePanel(DECONV_MAIN, "MAIN", "Dedev Azazuzuvozo", 760, 520);
    p.callback = PanelCallback;
    p.menuBar = MAINMENU;
    // The spectrum graph fills 752 of the panel's 760 width and routes its events to Redisplay.
    ui::ControlDef graph = ui::makeControl(MAIN_SPECTRUM, "MAIN_SPECTRUM", ui::CtrlKind::Graph, "", 0, 4);
    graph.width = 752;
    graph.height = 420;
    graph.graph = {"m/z", "Abundance", 1};
    graph.callback = Redisplay;
    p.controls.push_back(graph);
    // A 300-wide text message under the graph, starting with the sample readout given here.
    ui::ControlDef coord =
        ui::makeControl(MAIN_COORDINATE, "MAIN_COORDINATE", ui::CtrlKind::TextMessage, "", 440, 20);
    coord.type = ui::ValueType::String;
    coord.value = std::string("Mass 50.000,  50%");
    coord.width = 300;
    p.controls.push_back(coord);
    return p;
}

ui::MenuBarDef buildMainMenu() {
    ui::MenuBarDef bar;
    bar.id = MAINMENU;
    bar.name = "MAINMENU";
    // File itself has no callback. Item order fixes the DeconvMainMenuItem ids: Print 3, Save 4,
    // separator 5, Exit 6. The final true marks the separator, which gets no callback.
    ui::MenuItemDef file{"FILE", "__File", nullptr, {}, false};
    file.submenu = {{"PRINT", "Print Spectrum", MainMenuCallback, {}, false},
                    {"SAVESPEC", "Save Spectrum As", MainMenuCallback, {}, false},
                    {"SEPARATOR", "", nullptr, {}, true},
                    {"EXIT", "Exit", MainMenuCallback, {}, false}};
    bar.menus = {file};
    return bar;
}

ui::PanelDef buildOptions() {
    ui::PanelDef p = ui::makePanel(DECONV_OPTIONS, "OPTIONS", "Deconvolute Options", 260, 120);
    p.sizable = false;
    ui::ControlDef ring =
        ui::makeControl(OPTIONS_THRESHOLD, "OPTIONS_THRESHOLD", ui::CtrlKind::Ring, "S/N Threshold", 30, 30);
    ring.type = ui::ValueType::Double;
    // Each label carries a separate double value: "5.0" maps to 12.5 and "<1.1" to 1.0.
    ring.items = {{"<1.1", 1.0}, {"1.1", 2.0},  {"1.2", 3.0},  {"1.6", 4.0},
                  {"2.0", 5.0},  {"5.0", 12.5}, {"10.0", 25.0}};
    // Initial value 4.0 selects the "1.6" item.
    ring.value = 4.0;
    ring.width = 100;
    p.controls.push_back(ring);
    p.controls.push_back(ui::makeButton(OPTIONS_OKAY, "OPTIONS_OKAY", "OK", 75, 90, CloseOption));
    return p;
}

ui::PanelDef buildTransform() {
    ui::PanelDef p = ui::makePanel(DECONV_TRANSFORM, "TRANSFORM", "Transform Options", 280, 150);
    p.sizable = false;
    p.controls.push_back(ui::makeDoubleNumeric(TRANSFORM_MAXMASS, "TRANSFORM_MAXMASS",
                                               "Upper Mass Limit (kDa)", 50.0, 1, 25, 30));
    p.controls.push_back(ui::makeDoubleNumeric(TRANSFORM_ACCURACY, "TRANSFORM_ACCURACY",
                                               "Mass Accuracy (ppm)", 100.0, 1, 70, 30));
    // Both option panels close through the same CloseOption callback.
    p.controls.push_back(ui::makeButton(TRANSFORM_OKAY, "TRANSFORM_OKAY", "OK", 110, 110, CloseOption));
    return p;
}

// A deconvolution of a whole spectrum takes seconds: this panel says how far it has come, and
// its Stop button (or close box) ends the run with the clusters found so far.
ui::PanelDef buildWorking() {
    ui::PanelDef p = ui::makePanel(DECONV_WORKING, "WORKING", "Deconvolute", 380, 100);
    p.sizable = false;
    // Closing the panel reaches DeconvolutionWorkingPanelCallback, while Stop has its own
    // DeconvolutionStopCallback.
    p.callback = DeconvolutionWorkingPanelCallback;
    ui::ControlDef status =
        ui::makeControl(WORKING_STATUS, "WORKING_STATUS", ui::CtrlKind::TextMessage, "", 15, 15);
    status.type = ui::ValueType::String;
    status.value = std::string("Deconvolving...");
    status.width = 350;
    p.controls.push_back(status);
    ui::ControlDef stop =
        ui::makeButton(WORKING_STOP, "WORKING_STOP", "Stop", 55, 150, DeconvolutionStopCallback);
    stop.width = 80;
    p.controls.push_back(stop);
    return p;
}

// Each registrar adds one builder under kDeconvUir during static initialisation. The menu bar goes
// through MenuBarRegistrar instead of inside the panel that names it.
ui::PanelRegistrar regMain(kDeconvUir, &buildMain);
ui::PanelRegistrar regOptions(kDeconvUir, &buildOptions);
ui::PanelRegistrar regTransform(kDeconvUir, &buildTransform);
ui::PanelRegistrar regWorking(kDeconvUir, &buildWorking);
ui::MenuBarRegistrar regMenu(kDeconvUir, &buildMainMenu);

} // namespace
