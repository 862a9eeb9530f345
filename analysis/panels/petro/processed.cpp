/*
 * Builds the Processed tab page as a 29-column full-page indicator table, matching
 * kProcessedColumns. It is the widest of the five pages: it repeats the Kendrick page's mass
 * columns and adds DBE and group sums and per-element counts.
 */
#include "analysis/panels/petro/page_builder.h"

namespace {

using namespace petro_page;

ui::PanelDef buildProcessed() {
    // Counting from 1, Class is column 15. The element counts run from Carbon at 16 to Sulfur 34
    // at 23, and the user counts fill 24 to 27. The last two columns are Error PPM (28) and the
    // group-plus-isotope sum (29).
    return page(PROCESSED, "PROCESSED", "Processed", PROCESSED_TABLE, "PROCESSED_TABLE",
                {{"Number", I, 55, 0},
                 {"m/z", D, 90, 5},
                 {"Abund", D, 80, 1},
                 {"Relative Abundance", D, 80, 3},
                 {"RP", D, 70, 0},
                 {"Kendrick Mass", D, 90, 5},
                 {"Nom Kendrick", I, 55, 0},
                 {"Odd/Even", I, 45, 0},
                 {"Nom Z", I, 45, 0},
                 {"KMD", I, 45, 0},
                 {"Group Fit", I, 45, 0},
                 {"DBE", D, 45, 1},
                 {"DBE Sum", D, 70, 6},
                 {"Group Sum", D, 70, 6},
                 {"Class", S, 90, 0},
                 {"Carbon", I, 45, 0},
                 {"Hydrogen", I, 45, 0},
                 {"Nitrogen", I, 45, 0},
                 {"Oxygen", I, 45, 0},
                 {"Sulfur", I, 45, 0},
                 {"Phosphorous", I, 45, 0},
                 {"Carbon 13", I, 45, 0},
                 {"Sulfur 34", I, 45, 0},
                 {"User 3", I, 40, 0},
                 {"User 4", I, 40, 0},
                 {"User 5", I, 40, 0},
                 {"User 6", I, 40, 0},
                 {"Error PPM", D, 60, 3},
                 {"Group + Iso Sum ", D, 80, 6}});
}

ui::PanelRegistrar reg(kPetroUir, &buildProcessed);

} // namespace
