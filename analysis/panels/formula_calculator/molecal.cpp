// The batch formula calculator MOLECAL ("Molecular Formula Calculator") of
// "Formula Calculator.uir": the settings of the series assignment and its two passes.
#include "analysis/gui/formula/formula_calculator_commands.h"
#include "analysis/panels/formula_calculator/settings_controls.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildMolecalPanel() {
    ui::PanelDef p = ui::makePanel(MOLECAL, "MOLECAL", "Molecular Formula Calculator", 860, 520);
    p.callback = molepanel_callback;
    AddFormulaSettingsControls(p, true, set_charge);
    ui::ControlDef sn =
        ui::makeDoubleNumeric(MOLECAL_ASSIGN_SN, "MOLECAL_ASSIGN_SN", "Assignment SN", 10.0, 2, 40, 640);
    sn.width = 70;
    p.controls.push_back(sn);
    ui::ControlDef form =
        ui::makeButton(MOLECAL_CALC_FORM, "MOLECAL_CALC_FORM", "__Calculate Formula", 470, 10, calc_form);
    form.width = 150;
    p.controls.push_back(form);
    ui::ControlDef noHits = ui::makeButton(MOLECAL_CALC_NOHITS, "MOLECAL_CALC_NOHITS",
                                           "__Calculate No Hits Formula", 470, 10, calc_form_nohits);
    noHits.width = 190;
    noHits.visible = false; // the automatic no-hit repair shows it in place of CALC_FORM
    p.controls.push_back(noHits);
    ui::ControlDef cont = ui::makeButton(MOLECAL_CONTINUE, "MOLECAL_CONTINUE",
                                         "__Continue Batch Petro Analysis", 470, 210, nullptr);
    cont.width = 200;
    p.controls.push_back(cont);
    ui::ControlDef quit = ui::makeButton(MOLECAL_QUIT, "MOLECAL_QUIT", "__Quit", 470, 760, quit_callback);
    quit.width = 80;
    p.controls.push_back(quit);
    return p;
}

ui::PanelRegistrar reg(kFormulaCalculatorUir, &buildMolecalPanel);

} // namespace
