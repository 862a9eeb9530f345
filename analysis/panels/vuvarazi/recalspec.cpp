#include "analysis/panels/vuvarazi/recalspec.h"

#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/recalibrate_special.h"
#include "platform/ui/resources.h"

#include <tuple>

namespace {

ui::ControlDef control(int id, const char* name, ui::CtrlKind kind, const char* label, int top, int left) {
    ui::ControlDef c;
    c.id = id;
    c.name = name;
    c.kind = kind;
    c.label = label;
    c.top = top;
    c.left = left;
    return c;
}

ui::PanelDef buildRecalspecPanel() {
    ui::PanelDef p;
    p.id = RECALSPEC;
    p.name = "RECALSPEC";
    p.title = "Recalibrate Special";
    p.width = 260;
    p.height = 150;
    p.sizable = false;
    ui::ControlDef source =
        control(RECALSPEC_SOURCE, "RECALSPEC_SOURCE", ui::CtrlKind::Numeric, "Source", 20, 20);
    source.value = 0;
    p.controls.push_back(source);
    ui::ControlDef target =
        control(RECALSPEC_TARGET, "RECALSPEC_TARGET", ui::CtrlKind::Numeric, "Target", 20, 140);
    target.value = 0;
    p.controls.push_back(target);
    for (auto [id, name, label, left] : {std::tuple{RECALSPEC_APPLY, "RECALSPEC_APPLY", "Apply", 20},
                                         std::tuple{RECALSPEC_CANCEL, "RECALSPEC_CANCEL", "Cancel", 140}}) {
        ui::ControlDef b = control(id, name, ui::CtrlKind::CommandButton, label, 100, left);
        b.callback = RecalSpecial_callback;
        p.controls.push_back(b);
    }
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildRecalspecPanel);

} // namespace
