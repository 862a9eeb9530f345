/*
 * Builds the consent panel, a fixed-size window holding the read-only statement, an Agree button
 * that starts dimmed, an Exit button and a timer. The timer's ticks run ConsentTimer_callback,
 * which per the enum enables Agree on its first tick. The three callbacks come from the startup
 * shell.
 */
#include "analysis/panels/vuvarazi/copyright.h"

#include "analysis/gui/shell/startup.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

constexpr const char* kStatement =
    "Vantorix Analysis is provided for research use only.\n\n"
    "Results produced with this program must be checked by the user before they are relied on. "
    "The program and its documentation may not be redistributed without permission.\n\n"
    "Choose Agree to accept these terms and use the program, or Exit to quit.";

ui::PanelDef buildCopyrightPanel() {
    ui::PanelDef p = ui::makePanel(COPYRIGHT, "COPYRIGHT", "Limited Use Statement", 460, 260);
    p.sizable = false;
    p.top = 180;
    p.left = 280;
    ui::ControlDef statement =
        ui::makeControl(COPYRIGHT_STATEMENT, "COPYRIGHT_STATEMENT", ui::CtrlKind::TextBox, "", 15, 15);
    statement.type = ui::ValueType::String;
    statement.value = std::string(kStatement);
    statement.indicator = true;
    statement.width = 430;
    statement.height = 170;
    p.controls.push_back(statement);
    ui::ControlDef agree =
        ui::makeButton(COPYRIGHT_AGREE, "COPYRIGHT_AGREE", "__Agree", 205, 120, &CopyrightAgree_callback);
    // Agree stays dimmed until the timer's first tick, so it cannot be pressed the moment the
    // panel appears.
    agree.dimmed = true;
    p.controls.push_back(agree);
    p.controls.push_back(
        ui::makeButton(COPYRIGHT_EXIT, "COPYRIGHT_EXIT", "E__xit", 205, 260, &CopyrightExit_callback));
    ui::ControlDef timer = ui::makeControl(COPYRIGHT_TIMER, "COPYRIGHT_TIMER", ui::CtrlKind::Timer, "", 0, 0);
    // The timer ticks every 2.0 seconds, so Agree stays dimmed about that long.
    timer.interval = 2.0;
    timer.callback = &ConsentTimer_callback;
    p.controls.push_back(timer);
    return p;
}

ui::PanelRegistrar reg(kVuvaraziUir, &buildCopyrightPanel);

} // namespace
