#include "analysis/panels/vuvarazi/zip.h"

#include "analysis/data/zip_commands.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resources.h"

namespace {

ui::PanelDef buildZipPanel() {
    ui::PanelDef p;
    p.id = ZIP;
    p.name = "ZIP";
    p.title = "Zipping Up QUARN Files";
    p.width = 520;
    p.height = 330;
    p.sizable = false;

    ui::ControlDef list;
    list.id = ZIP_FILELIST;
    list.name = "ZIP_FILELIST";
    list.kind = ui::CtrlKind::ListBox;
    list.label = "Files";
    list.checkMode = true;
    list.top = 25;
    list.left = 15;
    list.width = 490;
    list.height = 220;
    p.controls.push_back(list);

    ui::ControlDef finished;
    finished.id = ZIP_FINISHED;
    finished.name = "ZIP_FINISHED";
    finished.kind = ui::CtrlKind::ProgressBar;
    finished.label = "Finished";
    finished.indicator = true;
    finished.min = 0;
    finished.max = 1;
    finished.top = 265;
    finished.left = 15;
    finished.width = 380;
    p.controls.push_back(finished);

    ui::ControlDef stop;
    stop.id = ZIP_STOP;
    stop.name = "ZIP_STOP";
    stop.kind = ui::CtrlKind::CommandButton;
    stop.label = "Stop";
    stop.top = 262;
    stop.left = 420;
    stop.callback = StopZip;
    p.controls.push_back(stop);
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildZipPanel);

} // namespace
