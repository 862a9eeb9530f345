/*
 * Defines the Mascot search panel as data and registers its builder. Helpers make text fields,
 * rings whose item values count from 0 in list order, and check-mode lists of modifications.
 * buildMascotPanel lays out the search fields, tolerances, precursor data, a profile list with its
 * buttons, the inbox folder, and the submit, reset and cancel buttons. The modification lists,
 * mass-type boxes, profile buttons, reset and cancel call MascotCB, while the inbox, submit and
 * panel events have callbacks of their own.
 */
#include "analysis/panels/mascot/mascot.h"

#include "analysis/gui/tools/mascot_panel.h"
#include "analysis/panels/mascot_panels.h"
#include "analysis/tools/search/mascot_search_file.h"
#include "platform/ui/resource_builders.h"

#include <initializer_list>
#include <tuple>

namespace {

// Taxonomy choices in display order, with leading dots showing how deep an entry sits under those
// above it. The ring assigns values by position, so inserting an entry shifts the value of every
// entry after it.
const char* const kTaxa[] = {"All Entries",
                             "..Archaea (Archeobacteria)",
                             "..Eukaryota (Evcaryotes)",
                             "....Alveolata (Alveolates)",
                             "......Plasmodium falciparum (malara parasite)",
                             "......Other Alveolata",
                             "....Metazoa (Animals)",
                             "......Caenorhabditis elegans",
                             "......Drosopila (fruit flies)",
                             "......Chordata (vertebrates and relatives)",
                             "........Bony vertebrates",
                             "..........Lobe-finned fish and tetrapod clade",
                             "............Mammalia (Mammals)",
                             "..............Primates",
                             "................Homo Sapiens (Humans)",
                             "................Other Primates",
                             "..............Rodentia (Rodents)",
                             ".................Mus.",
                             "..................Mus Musculus (House Mouse)",
                             "................Rattus",
                             "................Other Rodentia",
                             "..............Other Mammalia",
                             "............Xenopus Laevis (African Clawed Frog)",
                             "............Other lobed-finned fish & tetrapod clade",
                             "..........Actinopterygii (ray-finned fishes)",
                             "............Takifugu Rubripes (Japanese Pufferfish)",
                             "............Danio Rerio (Zebra Fish)",
                             "............Other Actinopterygii",
                             "........Other Chordata",
                             "......Other Metazoa",
                             "....Dictyostelium Discoideum",
                             "....Fungi",
                             "......Saccharomyces Cerevisiae (Baker's Yeast)",
                             "......Schizosaccharomyces pombe (Fission yeast)",
                             "......Pneumocystis Carinii",
                             "......Other Fungi",
                             "....Viridiplantae (Green Plants)",
                             "......Arabidopsis Thaliana (Thale Cress)",
                             "......Oryza Sativa (Rice)",
                             "......Other Green Plants",
                             "....Other Eukaryota",
                             "..Bacteria (Eubacteria)",
                             "....Actinobacteria (class)",
                             "......Mycobacterium Tuberculosis",
                             "......Other Actinobacteria (class)",
                             "....Firmicutes (gram-positive bacteria)",
                             "......Bacillus Subtilis",
                             "......Mycoplasma",
                             "......Streptococcus Pneumoniae",
                             "......Streptomyces Coelicolor",
                             "......Other Firmicutes",
                             "....Proteobacteria (purple bacteria)",
                             "......Agrobacterium Tumefaciens",
                             "......Campylobacter Jejuni",
                             "......Escherichia Coli",
                             "......Salmonella",
                             "......Other Proteobacteria",
                             "....Other Bacteria",
                             "..Viruses",
                             "....Hepatitus C Virus",
                             "....Other Viruses",
                             "..Other (Includes Plasmids & Artificial Sequences)",
                             "..Unclassified",
                             "..Species Information Unavaliable"};

// Text field helper with a String type and an empty starting value.
ui::ControlDef text(int id, const char* name, const char* label, int top, int left, int width) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::String, label, top, left);
    c.type = ui::ValueType::String;
    c.value = std::string();
    c.width = width;
    return c;
}

// Items may be an array or an initializer_list, since it is only walked with a range for. Each
// item gets the value of its position and the first is selected. For example, Da, mmu, %, ppm get
// values 0 to 3, and Da starts chosen. The width stays 0 unless one is passed.
template <class Items>
ui::ControlDef ring(int id, const char* name, const char* label, const Items& items, int top, int left,
                    int width = 0) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::Ring, label, top, left);
    int v = 0;
    for (const char* item : items)
        c.items.push_back({item, v++});
    c.value = 0;
    c.width = width;
    return c;
}

// A 230 by 190 check-mode list. Its first item is kNoModification with value kMascotNoneItem,
// followed by each entry of kMascotModifications with MascotModificationItem of its index 0, 1, 2
// and so on. The fixed and variable lists are both built here, so they hold the same items.
ui::ControlDef modList(int id, const char* name, const char* label, int top, int left) {
    ui::ControlDef c = ui::makeControl(id, name, ui::CtrlKind::ListBox, label, top, left);
    c.checkMode = true;
    c.width = 230;
    c.height = 190;
    c.items.push_back({kNoModification, kMascotNoneItem});
    int v = 0;
    for (const char* m : kMascotModifications) {
        c.items.push_back({m, MascotModificationItem(v)});
        ++v;
    }
    c.callback = MascotCB;
    return c;
}

ui::PanelDef buildMascotPanel() {
    ui::PanelDef p = ui::makePanel(MASCOT, "MASCOT", "Mascot", 820, 530);
    p.callback = MascotPanelCallback;
    p.controls.push_back(text(MASCOT_NAME, "MASCOT_NAME", "Name*", 20, 20, 240));
    p.controls.push_back(text(MASCOT_EMAIL, "MASCOT_EMAIL", "Email*", 20, 280, 240));
    p.controls.push_back(text(MASCOT_SEARCH_TITLE, "MASCOT_SEARCH_TITLE", "Search Title*", 70, 20, 500));
    p.controls.push_back(ring(MASCOT_TAXONOMY, "MASCOT_TAXONOMY", "Taxonomy*", kTaxa, 120, 20, 340));
    // It has a single item, so the ring can show only that choice.
    p.controls.push_back(ring(MASCOT_ENZYME, "MASCOT_ENZYME", "Enzyme",
                              std::initializer_list<const char*>{"Under Construction"}, 120, 380, 170));
    // Missed cleavages "0" to "9" get values 0 to 9, so the selected value equals the count shown.
    p.controls.push_back(ring(
        MASCOT_MISSED_CLEAVAGES, "MASCOT_MISSED_CLEAVAGES", "Allowing  (Missed Cleavages*)",
        std::initializer_list<const char*>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 170, 20, 60));
    // Protein mass starts at 0 kDa, shown with 2 decimals.
    ui::ControlDef mass = ui::makeDoubleNumeric(MASCOT_PROTEIN_MASS, "MASCOT_PROTEIN_MASS",
                                                "Protein Mass (kDa)", 0.0, 2, 170, 230);
    p.controls.push_back(mass);
    p.controls.push_back(ui::makeCheckBox(MASCOT_ICAT, "MASCOT_ICAT", "ICAT", 180, 400));

    p.controls.push_back(modList(MASCOT_FIXED_MOD, "MASCOT_FIXED_MOD", "Fixed Modifications*", 225, 20));
    p.controls.push_back(
        modList(MASCOT_VARIABLE_MOD, "MASCOT_VARIABLE_MOD", "Variable Modifications*", 225, 270));

    // Each tolerance numeric has a unit ring to its right at top 457. The peptide ring offers Da,
    // mmu, % and ppm; the MS/MS ring takes its units from kToleranceUnits.
    ui::ControlDef peptideTol =
        ui::makeDoubleNumeric(MASCOT_PEPTIDE_TOL, "MASCOT_PEPTIDE_TOL", "Peptide Tol. +/-*", 1.0, 2, 450, 20);
    peptideTol.width = 100;
    p.controls.push_back(peptideTol);
    p.controls.push_back(ring(MASCOT_PEPTIDE_TOL_SCALE, "MASCOT_PEPTIDE_TOL_SCALE", "",
                              std::initializer_list<const char*>{"Da", "mmu", "%", "ppm"}, 457, 125, 70));
    ui::ControlDef tol =
        ui::makeDoubleNumeric(MASCOT_MS_MS_TOL, "MASCOT_MS_MS_TOL", "MS/MS Tol. +/-*", 1.0, 4, 450, 215);
    tol.width = 100;
    p.controls.push_back(tol);
    p.controls.push_back(
        ring(MASCOT_MS_MS_TOL_SCALE, "MASCOT_MS_MS_TOL_SCALE", "", kToleranceUnits, 457, 320, 70));
    // Report Top starts on AUTO, value 0; the entries 20 through 100 get values 1 to 5.
    p.controls.push_back(ring(MASCOT_REPORT_TOP, "MASCOT_REPORT_TOP", "Report Top* (hits)",
                              std::initializer_list<const char*>{"AUTO", "20", "40", "60", "80", "100"}, 450,
                              410, 90));

    // Monoisotopic and Average both call MascotCB. Only Monoisotopic starts checked.
    ui::ControlDef mono =
        ui::makeCheckBox(MASCOT_MONOISO, "MASCOT_MONOISO", "Monoisotopic*", 225, 530, MascotCB);
    mono.value = 1; // monoisotopic masses unless chosen otherwise
    p.controls.push_back(mono);
    p.controls.push_back(ui::makeCheckBox(MASCOT_AVERAGE, "MASCOT_AVERAGE", "Average*", 225, 660, MascotCB));
    // Value 1 selects the second entry of kPeptideCharges.
    ui::ControlDef charge = ring(MASCOT_PEPTIDE_CHARGE, "MASCOT_PEPTIDE_CHARGE", "Peptide Charge",
                                 kPeptideCharges, 265, 530, 150);
    charge.value = 1; // "1+", as a reset leaves it
    p.controls.push_back(charge);
    p.controls.push_back(
        ui::makeDoubleNumeric(MASCOT_PRECURSOR, "MASCOT_PRECURSOR", "Precursor (m/z)", 0.0, 4, 320, 530));
    // The precursor charge is an integer from 0 to 99, starting at 1.
    p.controls.push_back(
        ui::makeIntNumeric(MASCOT_PCHARGE, "MASCOT_PCHARGE", "Precursor Charge", 1, 0, 99, 320, 680));
    p.controls.push_back(ring(MASCOT_INSTRUMENT, "MASCOT_INSTRUMENT", "Instrument",
                              std::initializer_list<const char*>{"ESI-FTICR", "DARO-ECD"}, 375, 530, 150));

    // The profile list sits at the top right, with its buttons below it at tops 150 and 185.
    ui::ControlDef profiles =
        ui::makeControl(MASCOT_PROFILE, "MASCOT_PROFILE", ui::CtrlKind::ListBox, "Profiles", 20, 560);
    profiles.type = ui::ValueType::String;
    profiles.width = 230;
    profiles.height = 120;
    p.controls.push_back(profiles);
    // Buttons sized to their row, so none covers its neighbour.
    for (auto [id, name, label, left] : {std::tuple{MASCOT_LOAD, "MASCOT_LOAD", "__Load", 560},
                                         std::tuple{MASCOT_ADD, "MASCOT_ADD", "__Add", 620},
                                         std::tuple{MASCOT_REMOVE, "MASCOT_REMOVE", "__Remove", 680}}) {
        // Each button is 55 wide, at lefts 560, 620 and 680. That leaves 5 between neighbours: 560
        // + 55 = 615, before 620.
        ui::ControlDef b = ui::makeButton(id, name, label, 150, left, MascotCB);
        b.width = 55;
        p.controls.push_back(b);
    }
    // Store sits below the other three at top 185 and keeps the default button width.
    p.controls.push_back(ui::makeButton(MASCOT_STORE, "MASCOT_STORE", "__Store", 185, 560, MascotCB));

    // The inbox text field and its Browse button both call MascotInboxCallback, which tells them
    // apart by id.
    ui::ControlDef inbox = text(MASCOT_INBOX, "MASCOT_INBOX", "Search Server Inbox Folder", 430, 530, 200);
    inbox.callback = MascotInboxCallback;
    p.controls.push_back(inbox);
    p.controls.push_back(ui::makeButton(MASCOT_INBOX_BROWSE, "MASCOT_INBOX_BROWSE", "Browse...", 440, 740,
                                        MascotInboxCallback));

    // Submit is the only control that calls MascotRunCallback.
    p.controls.push_back(
        ui::makeButton(MASCOT_RUN, "MASCOT_RUN", "__Submit Query", 490, 530, MascotRunCallback));
    for (auto [id, name, label, left] : {std::tuple{MASCOT_RESETCTRL, "MASCOT_RESETCTRL", "__Reset", 650},
                                         std::tuple{MASCOT_CANCEL, "MASCOT_CANCEL", "__Cancel", 720}}) {
        // Reset and Cancel are 65 wide at lefts 650 and 720, ending at 715 and 785.
        ui::ControlDef b = ui::makeButton(id, name, label, 490, left, MascotCB);
        b.width = 65;
        p.controls.push_back(b);
    }
    return p;
}

// A namespace-scope registrar, constructed at static initialization with the Mascot resource name
// and the builder.
ui::PanelRegistrar reg(kMascotUir, &buildMascotPanel);

} // namespace
