/*
 * Adds the controls that the batch and single-peak formula calculators share: the element table,
 * the user-element table, and the tolerance, ion-mode, limit, option and scoring controls. One
 * call of AddFormulaSettingsControls appends them to the given panel. The batch flag picks the
 * MOLECAL_ or MOLECALUNO_ name prefix and decides whether the abundance columns, the sodium row,
 * the pre-checked isotopes and the top-down option appear. Both panels get the same FORMCALC_ ids
 * and differ only in control names. Element defaults come from kElements and user rows from a
 * table inside the function, while captions draw ids from a counter starting at 200.
 */
#include "analysis/panels/formula_calculator/settings_controls.h"

#include "analysis/panels/formula_calculator_panels.h"
#include "platform/ui/resource_builders.h"

#include <array>
#include <string>
#include <tuple>

namespace {

// The defaults of one element row; mass is kept as text with nine decimals because it fills a
// String box, not a numeric one.
struct ElementRow {
    const char* symbol;
    int min, max, valence;
    const char* mass;
    double abundance;
};

// C and H default Max to -1, the lowest value the Max boxes accept; the others default to 0
// through 5.
constexpr std::array<ElementRow, kFormulaElements> kElements{{
    {"C", 0, -1, 4, "12.000000000", 98.93},
    {"H", 0, -1, 1, "1.007825032", 99.9885},
    {"N", 0, 3, 3, "14.003074005", 99.636},
    {"O", 0, 5, 2, "15.994914622", 99.757},
    {"S", 0, 3, 2, "31.972070690", 94.99},
    {"P", 0, 0, 3, "30.973761512", 100.0},
}};

// A user row has no Min field; its Min box always starts at 0.
struct UserRow {
    const char* symbol;
    double mass;
    int max, valence;
    double abundance;
};

ui::ControlDef intBox(int id, const std::string& name, const std::string& label, int value, int min, int top,
                      int left, int width = 55) {
    ui::ControlDef c = ui::makeIntNumeric(id, name, label, value, min, 1000000, top, left);
    c.width = width;
    return c;
}

ui::ControlDef textBox(int id, const std::string& name, const std::string& label, const std::string& value,
                       int top, int left, int width) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::String, label, top, left);
    c.type = ui::ValueType::String;
    c.value = value;
    c.width = width;
    return c;
}

// Static texts take ids above every control constant.
ui::ControlDef caption(int& nextId, const std::string& text, int top, int left) {
    // Post-increments nextId, so successive captions get 200, 201 and so on, and each caption's
    // name is left empty.
    ui::ControlDef c = ui::makeControl(nextId++, "", ui::CtrlKind::TextMessage, "", top, left);
    c.type = ui::ValueType::String;
    c.value = text;
    return c;
}

} // namespace

void AddFormulaSettingsControls(ui::PanelDef& p, bool batch, ui::CtrlCallback ionModeCallback) {
    const std::string prefix = batch ? "MOLECAL_" : "MOLECALUNO_";
    const auto name = [&](const std::string& n) { return prefix + n; };
    auto& c = p.controls;
    int captionId = 200;

    // Element rows: Min, Max, Valence, Exact Mass (and Natural Abundance).
    for (int e = 0; e < kFormulaElements; ++e) {
        const ElementRow& row = kElements[static_cast<std::size_t>(e)];
        // Rows run 28 pixels apart from 40, so P (e = 5) sits at 180, above the user heading at
        // 206.
        const int top = 40 + 28 * e;
        const std::string s = row.symbol;
        // Only the first row carries the column labels; the other rows leave them empty so each
        // heading shows once.
        const bool first = e == 0;
        // Min and Max ids step by two per element while valence, mass and abundance step by one,
        // so H's Min is FORMCALC_C_MIN + 2 and its Valence is FORMCALC_C_VALENCE + 1.
        c.push_back(
            intBox(FORMCALC_C_MIN + 2 * e, name(s + "_MIN"), first ? "Min" : "", row.min, 0, top, 40));
        c.push_back(
            intBox(FORMCALC_C_MAX + 2 * e, name(s + "_MAX"), first ? "Max" : "", row.max, -1, top, 100));
        // H's valence control alone takes the suffix _Valence, for example MOLECALUNO_H_Valence
        // beside MOLECALUNO_C_VALENCE.
        c.push_back(intBox(FORMCALC_C_VALENCE + e, name(s + (s == "H" ? "_Valence" : "_VALENCE")),
                           first ? "Valence" : "", row.valence, 0, top, 160));
        c.push_back(textBox(FORMCALC_MASS_C + e, name("MASS_" + s), first ? "Exact Mass" : "", row.mass, top,
                            220, 100));
        c.push_back(caption(captionId, s, top, 10));
        if (batch) {
            ui::ControlDef a =
                ui::makeDoubleNumeric(FORMCALC_C_ABUNDANCE + e, name(s + "_ABUNDANCE"),
                                      first ? "Natural Abundance" : "", row.abundance, 4, top, 330);
            a.width = 85;
            c.push_back(a);
        }
    }

    // User elements: symbol, exact mass, Min, Max, Valence, takes part (and abundance).
    constexpr std::array<UserRow, kFormulaUserElements> users{{
        {"13C", 13.003354838, 2, 4, 1.07},
        {"34S", 33.967866831, 1, 2, 4.25},
        {"", 0.0, 0, 1, 0},
        {"", 0.0, 0, 1, 0},
        {"", 0.0, 0, 1, 0},
        {"", 0.0, 0, 1, 0},
    }};
    // The rows' widths hold their values whole (nine decimals of the exact mass) and end before
    // the right-hand column at 490.
    const int userTop = 240;
    c.push_back(caption(captionId, "User Defined Elements", userTop - 34, 10));
    for (int k = 0; k < kFormulaUserElements; ++k) {
        UserRow u = users[static_cast<std::size_t>(k)];
        // The batch form replaces the third, blank row with sodium: mass 22.989769000, Max 0,
        // abundance 100.
        if (batch && k == 2) {
            u = {"Na", 22.989769000, 0, 1, 100.0};
        }
        const std::string n = std::to_string(k + 1);
        // User rows start at 240 and run 28 apart, so row 6 sits at 380.
        const int top = userTop + 28 * k;
        const bool first = k == 0;
        c.push_back(textBox(FORMCALC_USER_TEXT_1 + k, name("USER_TEXT_" + n), first ? "Element" : "",
                            u.symbol, top, 10, 45));
        ui::ControlDef mass = ui::makeDoubleNumeric(FORMCALC_USER_MASS_1 + k, name("USER_MASS_" + n),
                                                    first ? "Exact Mass" : "", u.mass, 9, top, 64);
        mass.width = 121;
        c.push_back(mass);
        c.push_back(
            intBox(FORMCALC_USER_MIN_1 + k, name("USER_MIN_" + n), first ? "Min" : "", 0, 0, top, 190, 50));
        c.push_back(intBox(FORMCALC_USER_MAX_1 + k, name("USER_MAX_" + n), first ? "Max" : "", u.max, 0, top,
                           245, 50));
        c.push_back(intBox(FORMCALC_USER1_VALENCE + k, name("USER" + n + "_VALENCE"), first ? "Valence" : "",
                           u.valence, 0, top, 300, 50));
        // The column's heading "Isotope" stands above it (a caption), so the boxes stay narrow.
        ui::ControlDef use = ui::makeCheckBox(FORMCALC_ISOTOPE_1 + k, name("ISOTOPE_" + n), "", top, 355);
        use.width = 20;
        // Only the batch form pre-checks rows 1 and 2 (13C and 34S); each row of the single-peak
        // form starts unchecked.
        use.value = batch && k < 2 ? 1 : 0;
        c.push_back(use);
        if (batch) {
            // The abundance column at 385 with width 85 ends at 470, before the right-hand column
            // at 490.
            ui::ControlDef a = ui::makeDoubleNumeric(
                FORMCALC_USER1_ABUNDANCE + k, name("USER" + n + "_ABUNDANCE"), "", u.abundance, 4, top, 385);
            a.width = 85;
            c.push_back(a);
        }
    }

    // Tolerance, ion mode, limits, options and scoring on the right.
    const int right = 490;
    ui::ControlDef accuracy = ui::makeDoubleNumeric(FORMCALC_MASS_ACCURACY, name("MASS_ACCURACY"),
                                                    "Mass Accuracy (ppm)", 1.0, 3, 40, right);
    accuracy.width = 80;
    c.push_back(accuracy);
    int left = right;
    // The ion-mode boxes sit 55 apart at 490, 545 and 600, all wired to ionModeCallback, and only
    // + starts checked.
    for (auto [id, n, label, on] :
         {std::tuple{FORMCALC_NEG, "NEG", "-", 0}, std::tuple{FORMCALC_NEU, "NEU", "Neu", 0},
          std::tuple{FORMCALC_POS, "POS", "+", 1}}) {
        ui::ControlDef s = ui::makeCheckBox(id, name(n), label, 75, left, ionModeCallback);
        s.value = on;
        c.push_back(s);
        left += 55;
    }
    c.push_back(intBox(FORMCALC_DBE, name("DBE"), "Max DBE", 100, 0, 110, right));
    c.push_back(intBox(FORMCALC_MAX_ITER, name("MAX_ITER"), "Max Iterations", 1000, 1, 110, right + 100));
    int top = 145;
    // The options step 24 down from 145, so the last sits at 241; in batch form TOPDOWN follows at
    // 265, leaving top at 289, otherwise top stays at 265.
    for (auto [id, n, label, on] :
         {std::tuple{FORMCALC_MULTI_USR_ELEMENTS, "MULTI_USR_ELEMENTS", "Only 1 isotope per structure", 1},
          std::tuple{FORMCALC_SHOW_ALL, "SHOW_ALL", "Show All Combos", 0},
          std::tuple{FORMCALC_RADICALS, "RADICALS", "Allow Radicals", 0},
          std::tuple{FORMCALC_IGNOREOVERS, "IGNOREOVERS", "Ignore Overlimit", 0},
          std::tuple{FORMCALC_SAVEELEMENTS, "SAVEELEMENTS", "Save panel settings", 0}}) {
        ui::ControlDef box = ui::makeCheckBox(id, name(n), label, top, right);
        box.value = on;
        c.push_back(box);
        top += 24;
    }
    if (batch) {
        c.push_back(ui::makeCheckBox(FORMCALC_TOPDOWN, name("TOPDOWN"), "Isotope assigned top down only", top,
                                     right));
        top += 24;
    }
    // The captions and weights follow wherever the options ended. In the single-peak form the
    // captions sit at 269 and 285 and the weights at 315, 355 and 395; in the batch form each sits
    // 24 lower.
    c.push_back(caption(captionId, " Constants for Assignment Scoring", top + 4, right));
    c.push_back(caption(captionId, "(Lowest score wins just like golf.)", top + 20, right));
    top += 50;
    for (auto [id, n, label, value] : {std::tuple{FORMCALC_A, "A", "Mass Error Constant", 50.0},
                                       std::tuple{FORMCALC_B, "B", "Hetero Constant", 80.0},
                                       std::tuple{FORMCALC_C, "C", "Isotope Constant", 70.0}}) {
        ui::ControlDef w = ui::makeDoubleNumeric(id, name(n), label, value, 2, top, right);
        w.width = 70;
        c.push_back(w);
        top += 40;
    }
    // Placed at 224, 16 above the first user row, over the check-box column at 355, and added last
    // so it takes caption id 209.
    c.push_back(caption(captionId, "Isotope", userTop - 16, 350));
}
