/*
 * Defines the Recalibrate Special panel: Source and Target numerics that start at 0, and Apply and
 * Cancel buttons that both report to RecalSpecial_callback.
 */
#include "analysis/panels/vuvarazi/recalspec.h"

#include "analysis/gui/workbench/recalibrate_special.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

#include <tuple>

namespace {

ui::PanelDef buildRecalspecPanel() {
    ui::PanelDef p = ui::makePanel(RECALSPEC, "RECALSPEC", "Recalibrate Special", 260, 150);
    p.sizable = false;
    ui::ControlDef source =
        ui::makeControl(RECALSPEC_SOURCE, "RECALSPEC_SOURCE", ui::CtrlKind::Numeric, "Source", 20, 20);
    source.value = 0;
    p.controls.push_back(source);
    ui::ControlDef target =
        ui::makeControl(RECALSPEC_TARGET, "RECALSPEC_TARGET", ui::CtrlKind::Numeric, "Target", 20, 140);
    target.value = 0;
    p.controls.push_back(target);
    // Both tuples deduce the same element types (enum, two strings, int), which the braced list
    // needs in order to form an initializer_list. Structured bindings then unpack each tuple.
    for (auto [id, name, label, left] : {std::tuple{RECALSPEC_APPLY, "RECALSPEC_APPLY", "Apply", 20},
                                         std::tuple{RECALSPEC_CANCEL, "RECALSPEC_CANCEL", "Cancel", 140}}) {
        ui::ControlDef b = ui::makeControl(id, name, ui::CtrlKind::CommandButton, label, 100, left);
        b.callback = RecalSpecial_callback;
        p.controls.push_back(b);
    }
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildRecalspecPanel);

} // namespace
