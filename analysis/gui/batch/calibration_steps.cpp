// The Kendrick, calibration and class steps of an unattended job, driving the Kendrick list,
// the two formula calculators and the calibration panel as a user would.
#include "analysis/batch/jobs/job_classes.h"
#include "analysis/data/slot_table.h"
#include "analysis/formula/kendrick_list_rows.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/formula/formula_calculator_commands.h"
#include "analysis/gui/formula/formula_panels.h"
#include "analysis/gui/formula/kendrick_calibration.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/formula_calculator_panels.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cstdlib>
#include <fstream>
#include <variant>
#include <vector>

namespace {

// A handle counts as loaded only when it is positive and the run time still knows it, so the -1
// kept for an unloaded panel fails without a call.
bool loaded(int panel) {
    return panel > 0 && ui::isValidPanel(panel);
}

// Row r of the result is item r of the list control; the count starts at 0, so a list with no
// items gives an empty vector.
std::vector<std::string> listLabels(int panel, int control) {
    std::vector<std::string> labels;
    int count = 0;
    ui::getNumListItems(panel, control, count);
    for (int i = 0; i < count; ++i) {
        std::string label;
        ui::getLabelFromIndex(panel, control, i, label);
        labels.push_back(label);
    }
    return labels;
}

// The vanadium and nickel porphyrin elements (user elements 3 and 4) with their counts.
void setPorphyrins(int panel, int v, int ni) {
    // User element slots are reached by offsets from the first slot's control id, so +2 and +3 are
    // the third and fourth slots; this needs those ids to be consecutive.
    ui::setCtrlVal(panel, FORMCALC_USER_MAX_1 + 2, v);
    ui::setCtrlVal(panel, FORMCALC_USER_TEXT_1 + 2, std::string("V"));
    ui::setCtrlVal(panel, FORMCALC_USER1_VALENCE + 2, 4);
    ui::setCtrlVal(panel, FORMCALC_USER_MASS_1 + 2, 50.943962097);
    ui::setCtrlVal(panel, FORMCALC_USER_MAX_1 + 3, ni);
    ui::setCtrlVal(panel, FORMCALC_USER_TEXT_1 + 3, std::string("Ni"));
    ui::setCtrlVal(panel, FORMCALC_USER1_VALENCE + 3, 4);
    ui::setCtrlVal(panel, FORMCALC_USER_MASS_1 + 3, 57.935344696);
}

// DROVANE's limits, porphyrin switches and ion type into a calculator panel.
void fillCalculator(int panel) {
    // DROVANE is read here without checking that it is loaded.
    const int d = DrovanePanelHandle;
    const std::pair<int, int> limits[] = {{DROVANE_CMIN, FORMCALC_C_MIN}, {DROVANE_CMAX, FORMCALC_C_MAX},
                                          {DROVANE_HMIN, FORMCALC_H_MIN}, {DROVANE_HMAX, FORMCALC_H_MAX},
                                          {DROVANE_NMIN, FORMCALC_N_MIN}, {DROVANE_NMAX, FORMCALC_N_MAX},
                                          {DROVANE_SMIN, FORMCALC_S_MIN}, {DROVANE_SMAX, FORMCALC_S_MAX},
                                          {DROVANE_OMIN, FORMCALC_O_MIN}, {DROVANE_OMAX, FORMCALC_O_MAX}};
    // Each pair copies one DROVANE limit into its calculator control, for example DROVANE_CMIN
    // into FORMCALC_C_MIN.
    for (const auto& [from, to] : limits)
        ui::setCtrlVal(panel, to, ui::ctrlInt(d, from));
    // Phosphorus and every user element are zeroed on each fill, so limits left from a previous
    // job do not carry over.
    ui::setCtrlVal(panel, FORMCALC_P_MIN, 0);
    ui::setCtrlVal(panel, FORMCALC_P_MAX, 0);
    for (int k = 0; k < kFormulaUserElements; ++k) {
        ui::setCtrlVal(panel, FORMCALC_USER_MIN_1 + k, 0);
        ui::setCtrlVal(panel, FORMCALC_USER_MAX_1 + k, 0);
    }
    const int v = ui::ctrlInt(d, DROVANE_VPORPHORIN);
    const int ni = ui::ctrlInt(d, DROVANE_NIPORPHORIN);
    // When both counts are 0, the third and fourth user slots keep a maximum of 0.
    if (v || ni)
        setPorphyrins(panel, v, ni);
    const int ion = ui::ctrlIndex(d, DROVANE_IONTYPE);
    // The radicals switch is on only for ion type ring index 2 or 3; any other index gives 0.
    ui::setCtrlVal(panel, FORMCALC_RADICALS, ion == 2 || ion == 3 ? 1 : 0);
}

} // namespace

// Copies DROVANE's Kendrick error into the peak list's fit field and commits the Kendrick button
// as a user would. The result is judged only by whether the Kendrick panel exists afterwards: 0,
// or -1 (also -1 when the peak list is not loaded).
int Kendrick() {
    if (!loaded(Peaklist2PanelHandle))
        return -1;
    ui::setCtrlVal(Peaklist2PanelHandle, PEAKLIST2_KENFIT,
                   ui::ctrlDouble(DrovanePanelHandle, DROVANE_KENDRICKERR));
    ui::callCtrlCallback(Peaklist2PanelHandle, PEAKLIST2_KENDRICK, ui::EVENT_COMMIT);
    return loaded(KendrickPanelHandle) ? 0 : -1;
}

// Gets the calculator from LoadMolecal, fills it and sets top-down; a negative handle is ignored,
// and every path returns 0.
int FillMolPanels() {
    const int panel = LoadMolecal();
    if (panel < 0)
        return 0;
    fillCalculator(panel);
    ui::setCtrlVal(panel, FORMCALC_TOPDOWN, 1);
    return 0;
}

// Returns 0 whether or not the panel is loaded. The console line applies the same index 2 or 3
// rule that fillCalculator used for the radicals switch.
int FillMolPanels2() {
    if (!loaded(MolecalunoPanelHandle))
        return 0;
    fillCalculator(MolecalunoPanelHandle);
    if (loaded(MolecalPanelHandle))
        ui::setCtrlVal(MolecalPanelHandle, FORMCALC_TOPDOWN, 1);
    const int ion = ui::ctrlIndex(DrovanePanelHandle, DROVANE_IONTYPE);
    ui::consoleWrite(ion == 2 || ion == 3 ? "radicals = yes\n" : "radicals = no\n");
    return 0;
}

// Does nothing when the calculator is not loaded; the counts go straight into the third and fourth
// user slots.
int SetMolCaltoPorphorin(int v, int ni) {
    if (loaded(MolecalPanelHandle))
        setPorphyrins(MolecalPanelHandle, v, ni);
    return 0;
}

// Does the same as SetMolCaltoPorphorin, for the single-candidate calculator.
int SetMolCaltoPorphorin2(int v, int ni) {
    if (loaded(MolecalunoPanelHandle))
        setPorphyrins(MolecalunoPanelHandle, v, ni);
    return 0;
}

// Unchecks every series row, then selects the row MostAbundantSeriesRow picks from the labels and
// sends it a double-click as a user would. Returns -1 when the panel is gone or no row is found.
int AssignMostAbundantKendrick() {
    if (!loaded(KendrickPanelHandle))
        return -1;
    const std::vector<std::string> labels = listLabels(KendrickPanelHandle, KENDRICK_NUMBER);
    for (int r = 0; r < static_cast<int>(labels.size()); ++r)
        ui::checkListItem(KendrickPanelHandle, KENDRICK_NUMBER, r, false);
    const int row = MostAbundantSeriesRow(labels);
    if (row < 0)
        return -1;
    ui::setCtrlIndex(KendrickPanelHandle, KENDRICK_NUMBER, row);
    ui::callCtrlCallback(KendrickPanelHandle, KENDRICK_NUMBER, ui::EVENT_LEFT_DOUBLE_CLICK);
    return 0;
}

// Sets up the single-candidate calculator for one Kendrick series entry and commits its calculate
// button. The entry is the first checked row of the series list, or row 0 when none is checked.
// Returns -3 for a missing panel, empty list, unknown row or out-of-range index, and -2 for a
// label holding '*'.
int RecalData(int normal) {
    const int panel = LoadMolecaluno();
    if (panel < 0 || !loaded(KendrickPanelHandle))
        return -3;
    FillMolPanels2();
    ui::setCtrlVal(panel, MOLECALUNO_THEORMASS, -1.0);
    const std::vector<std::string> labels = listLabels(KendrickPanelHandle, KENDRICK_NUMBER);
    int row = 0;
    for (int r = 0; r < static_cast<int>(labels.size()); ++r) {
        bool checked = false;
        ui::isListItemChecked(KendrickPanelHandle, KENDRICK_NUMBER, r, checked);
        if (checked) {
            row = r;
            break;
        }
    }
    // The loop above never runs on an empty list, and this test comes before labels[row] is read,
    // so row 0 is indexed only when a label exists.
    if (labels.empty())
        return -3;
    ui::setCtrlIndex(KendrickPanelHandle, KENDRICK_NUMBER, row);
    const std::string& label = labels[static_cast<std::size_t>(row)];
    // A starred row gets its own code, -2, so callers can tell it apart from the -3 failures.
    if (label.find('*') != std::string::npos)
        return -2;
    const auto entry = KendrickEntryOfRow(label);
    if (label.empty() || !entry)
        return -3;
    // The odd flag chooses which Kendrick array holds the entry; the index is range-checked before
    // its m/z is read.
    const std::vector<KendrickPeak>& a = KendrickWork.arrays.array(entry->odd);
    if (entry->index < 0 || entry->index >= static_cast<int>(a.size()))
        return -3;
    // The value starts as int 0, so an unloaded processed panel, or an attribute that is not an
    // int, leaves the processed switch at 0.
    ui::Value processedVisible = 0;
    if (loaded(ProcessedPanelHandle))
        ui::getPanelAttr(ProcessedPanelHandle, ui::Attr::Visible, processedVisible);
    const int* visible = std::get_if<int>(&processedVisible);
    ui::setCtrlVal(panel, MOLECALUNO_PROCESSED, visible && *visible ? 1 : 0);
    // Polarity follows the sign of the trap voltage: above 0 is positive, while 0, a negative
    // value or no spectrum sets the negative switch.
    const bool positive = CurrentSpectrum && CurrentSpectrum->trap_voltage > 0;
    ui::setCtrlVal(panel, FORMCALC_POS, positive ? 1 : 0);
    ui::setCtrlVal(panel, FORMCALC_NEU, 0);
    ui::setCtrlVal(panel, FORMCALC_NEG, positive ? 0 : 1);
    ui::setCtrlVal(panel, MOLECALUNO_MZ, a[static_cast<std::size_t>(entry->index)].mz);
    // A nonzero `normal` takes DROVANE_AUTOCALERR; 0 takes DROVANE_AUTOCALERR2.
    ui::setCtrlVal(panel, FORMCALC_MASS_ACCURACY,
                   ui::ctrlDouble(DrovanePanelHandle, normal ? DROVANE_AUTOCALERR : DROVANE_AUTOCALERR2));
    ui::setCtrlVal(panel, MOLECALUNO_QUICK, 1);
    ui::setCtrlVal(panel, MOLECALUNO_ODDEVEN, entry->odd ? 1 : 0);
    ui::setCtrlVal(panel, MOLECALUNO_KENINDEX, entry->index);
    ui::setCtrlVal(panel, MOLECALUNO_OP_INDEX, 0);
    ui::callCtrlCallback(panel, MOLECALUNO_CALC_FORM, ui::EVENT_COMMIT);
    // Pending events are handled before returning, so the work posted by the committed calculate
    // is processed while this step is still running.
    ui::processSystemEvents();
    return 0;
}

// When referenceMode is nonzero, the check goes to the reference file instead. Otherwise the class
// checkboxes become flags and are matched against the candidate rows. On a match, classText is set
// and the last matching row is selected; the match count is returned either way.
int VerifyAllowedClass(std::string& classText, int referenceMode, const std::string& referencePath) {
    if (referenceMode)
        return VerifyRefFileClass(classText, referencePath);
    if (!loaded(MolecalunoPanelHandle))
        return 0;
    // allowed[k] comes from boxes[k], so the order of boxes fixes which class index each checkbox
    // governs; the oxygen classes are taken from consecutive ids starting at DROVANE_O1.
    std::vector<bool> allowed(kAllowedClassCount);
    const int boxes[kAllowedClassCount] = {
        DROVANE_HC,      DROVANE_S1,      DROVANE_S2,      DROVANE_S1O1,    DROVANE_N1,      DROVANE_N1O2,
        DROVANE_O1,      DROVANE_O1 + 1,  DROVANE_O1 + 2,  DROVANE_O1 + 3,  DROVANE_O1 + 4,  DROVANE_O1 + 5,
        DROVANE_O1 + 6,  DROVANE_O1 + 7,  DROVANE_O1 + 8,  DROVANE_O1 + 9,  DROVANE_O1 + 10, DROVANE_O1 + 11,
        DROVANE_O1 + 12, DROVANE_O1 + 13, DROVANE_O1 + 14, DROVANE_O1 + 15, DROVANE_N4V1O4,  DROVANE_N4NI1};
    for (int k = 0; k < kAllowedClassCount; ++k)
        allowed[static_cast<std::size_t>(k)] = ui::ctrlInt(DrovanePanelHandle, boxes[k]) != 0;
    const ClassMatch m = MatchAllowedClasses(listLabels(MolecalunoPanelHandle, MOLECALUNO_FORMULA), allowed);
    if (m.count > 0) {
        classText = m.classText;
        ui::setCtrlIndex(MolecalunoPanelHandle, MOLECALUNO_FORMULA, m.lastRow);
        // The last character of the class text is dropped from the log line; for empty text,
        // size()-1 wraps to npos and substr gives the empty string.
        ui::consoleWrite("matched " + m.classText.substr(0, m.classText.size() - 1) + "\n");
    }
    return m.count;
}

// Reads the first five lines of the reference file, dropping any trailing CR, and returns 0 when
// there are fewer than five or the panel is gone. Line two gives the class prefix and line five
// the mass. Returns how many candidate rows match both; on a match, classText is set and the last
// such row is selected.
int VerifyRefFileClass(std::string& classText, const std::string& referencePath) {
    std::ifstream in(referencePath);
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 5 && std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < 5 || !loaded(MolecalunoPanelHandle))
        return 0;
    const std::string& pattern = lines[1];
    char* end = nullptr;
    // Text that does not parse gives 0.0.
    const double mass = std::strtod(lines[4].c_str(), &end);
    const std::vector<std::string> rows = listLabels(MolecalunoPanelHandle, MOLECALUNO_FORMULA);
    int count = 0, last = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::string& label = rows[static_cast<std::size_t>(r)];
        const std::string cls = CandidateClassText(label);
        const std::size_t at = label.find("\033p500l");
        // A class shorter than the pattern fails the compare; an empty pattern passes for every
        // class.
        if (cls.compare(0, pattern.size(), pattern) != 0 || at == std::string::npos)
            continue;
        // The number starts right after the six-character marker and must equal the reference mass
        // exactly as a double, so "312.5" and "312.50" match.
        if (std::strtod(label.c_str() + at + 6, nullptr) == mass) {
            ++count;
            last = r;
        }
    }
    if (count > 0) {
        classText = pattern;
        ui::setCtrlIndex(MolecalunoPanelHandle, MOLECALUNO_FORMULA, last);
    }
    return count;
}

// Selects the first row holding a candidate of the class and returns 1, or returns 0 when there is
// none or the panel is gone.
int ApplyClassConstraint(const std::string& classText) {
    if (!loaded(MolecalunoPanelHandle))
        return 0;
    const std::vector<std::string> rows = listLabels(MolecalunoPanelHandle, MOLECALUNO_FORMULA);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (HasCandidateOfClass({rows[static_cast<std::size_t>(r)]}, classText)) {
            // The walking passes calibrate on the candidate of the class chosen first.
            ui::setCtrlIndex(MolecalunoPanelHandle, MOLECALUNO_FORMULA, r);
            return 1;
        }
    return 0;
}

int UpdatePeakListCal(int walking, int calibrationType) {
    const int panel = MolecalunoPanelHandle;
    if (!loaded(panel))
        return -1;
    // ODDEVEN is read before the candidate is picked and passed unchanged to FinishQuickCal.
    const int oddEven = ui::ctrlInt(panel, MOLECALUNO_ODDEVEN);
    // The wait cursor stays up until the function returns, on every path.
    ui::WaitCursor wait;
    if (PickCandidate(panel, ChosenCandidate(panel)) < 0)
        return -1;
    if (FinishQuickCal(walking, calibrationType, oddEven, 1) < 0)
        return -1;
    return 0;
}

// The argument is unused. After filling, this commits the calculate button only when the
// calculator panel is loaded.
int AssignMolForms(int) {
    FillMolPanels();
    if (!loaded(MolecalPanelHandle))
        return 0;
    ui::callCtrlCallback(MolecalPanelHandle, MOLECAL_CALC_FORM, ui::EVENT_COMMIT);
    return 0;
}
