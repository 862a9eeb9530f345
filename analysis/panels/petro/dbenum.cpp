/*
 * Builds the DBE Distribution page as a fourteen-column indicator table, matching kDbeNumColumns.
 * Its title keeps the leading space that the PETRO tab's page label also has.
 */
#include "analysis/panels/petro/page_builder.h"

namespace {

using namespace petro_page;

ui::PanelDef buildDbeNum() {
    // The label "Abun - DBE" repeats at columns 2, 5, 8 and 11, so only the column number tells
    // those columns apart.
    return page(DBENUM, "DBENUM", " DBE Distribution", DBENUM_TABLE, "DBENUM_TABLE",
                {{"DBE", D, 50, 1},
                 {"Abun - DBE", D, 80, 6},
                 {"Abun  - Group", D, 80, 6},
                 {"Class", S, 90, 0},
                 {"Abun - DBE", D, 80, 6},
                 {"Abun - IsoGroup 1", D, 100, 6},
                 {"Isotope Group 1", S, 100, 0},
                 {"Abun - DBE", D, 80, 6},
                 {"Abun - IsoGroup2", D, 100, 6},
                 {"Isotope Group 2", S, 100, 0},
                 {"Abun - DBE", D, 80, 6},
                 {"Abun - IsoGroup3", D, 100, 6},
                 {"Isotope Group 3", S, 100, 0},
                 {"Abun - Group + Isotope", D, 130, 6}});
}

ui::PanelRegistrar reg(kPetroUir, &buildDbeNum);

} // namespace
