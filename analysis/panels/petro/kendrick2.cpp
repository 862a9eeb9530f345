/*
 * Builds the last PETRO tab page, titled "Filename" like its tab label, as a sixteen-column
 * indicator table of Kendrick results. No column-count constant in petro_pages.h covers this page.
 */
#include "analysis/panels/petro/page_builder.h"

namespace {

using namespace petro_page;

ui::PanelDef buildKendrick2() {
    // Counting from 1, "Class" is column 12, "Molecular Formula" is column 13 and "ppm Error" is
    // the last, column 16.
    return page(KENDRICK2, "KENDRICK2", "Filename", KENDRICK2_TABLE, "KENDRICK2_TABLE",
                {{"Number", I, 55, 0},
                 {"m/z", D, 90, 5},
                 {"Relative Abundance", D, 80, 4},
                 {"RP", D, 70, 0},
                 {"Kendrick Mass", D, 90, 4},
                 {"Nom Kendrick", I, 60, 0},
                 {"Odd/Even", I, 50, 0},
                 {"Nom Z", I, 50, 0},
                 {"KMD", I, 45, 0},
                 {"Group Fit", I, 50, 0},
                 {"DBE", D, 45, 1},
                 {"Class", S, 90, 0},
                 {"Molecular Formula", S, 200, 0},
                 {"Peaklist Num", I, 60, 0},
                 {"S/N", D, 60, 1},
                 {"ppm Error", D, 60, 3}});
}

ui::PanelRegistrar reg(kPetroUir, &buildKendrick2);

} // namespace
