/*
 * Builds the Petro Daemon window: a queue count, the time the last file took, three status lines,
 * a log, two buttons and a timer that calls CheckForPetroJobs every kPetroJobLookSeconds. Every
 * display field is an indicator, so the window only reports and the daemon is steered by the two
 * buttons. Panel events go to Pdaemon_callback, and each button has a callback of its own.
 */
#include "analysis/panels/petro/pdaemon.h"

#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/panels/petro_panels.h"
#include "platform/ui/resource_builders.h"

#include <string>

namespace {

// Makes one read-only status line, empty at start, at left 20 and 520 wide, so it reaches 540 on
// the 560-wide panel. Only the id, name, label and top differ between the three lines.
ui::ControlDef status(int id, const char* name, const char* label, int top) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::String, label, top, 20);
    c.type = ui::ValueType::String;
    c.value = std::string();
    c.indicator = true;
    c.width = 520;
    return c;
}

ui::PanelDef buildPdaemon() {
    ui::PanelDef p = ui::makePanel(PDAEMON, "PDAEMON", "Petro Daemon", 560, 520);
    p.callback = Pdaemon_callback;
    auto& cs = p.controls;
    // The queue count is an integer indicator with range 0 to 1000000, sharing its top of 35 with
    // the last-file time at left 250.
    ui::ControlDef files =
        ui::makeIntNumeric(PDAEMON_FILES, "PDAEMON_FILES", "Files in Queue", 0, 0, 1000000, 35, 20);
    files.indicator = true;
    files.width = 90;
    cs.push_back(files);
    ui::ControlDef last = ui::makeDoubleNumeric(PDAEMON_TIMER2, "PDAEMON_TIMER2",
                                                "Time to Complete Last File (mins)", 0.0, 2, 35, 250);
    last.indicator = true;
    last.width = 110;
    cs.push_back(last);
    cs.push_back(status(PDAEMON_CURRENT, "PDAEMON_CURRENT", "Files Currently Processing", 85));
    cs.push_back(status(PDAEMON_FILEACTION, "PDAEMON_FILEACTION", "Current Action", 130));
    cs.push_back(status(PDAEMON_TIME, "PDAEMON_TIME", "Time Action Started", 175));
    // The log spans tops 220 to 460, which leaves the two buttons at 478 clear of it.
    ui::ControlDef log =
        ui::makeControl(PDAEMON_LOG, "PDAEMON_LOG", ui::CtrlKind::TextBox, "Daemon Log", 220, 20);
    log.type = ui::ValueType::String;
    log.value = std::string();
    log.indicator = true;
    log.width = 520;
    log.height = 240;
    cs.push_back(log);
    ui::ControlDef view =
        ui::makeButton(PDAEMON_VIEW, "PDAEMON_VIEW", "View Remote Test Panel", 478, 20, ViewControl_callback);
    view.width = 190;
    cs.push_back(view);
    ui::ControlDef exit =
        ui::makeButton(PDAEMON_EXIT, "PDAEMON_EXIT", "Exit Daemon", 478, 420, ExitDaemon_callback);
    exit.width = 120;
    cs.push_back(exit);
    // The timer is the only non-display control without a button. Its interval and tick callback
    // drive the polling for new jobs.
    ui::ControlDef timer =
        ui::makeControl(PDAEMON_TIMER, "PDAEMON_TIMER", ui::CtrlKind::Timer, "Lookup TImer", 0, 0);
    timer.interval = kPetroJobLookSeconds;
    timer.callback = CheckForPetroJobs;
    cs.push_back(timer);
    return p;
}

ui::PanelRegistrar reg(kPetroUir, &buildPdaemon);

} // namespace
