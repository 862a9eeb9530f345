/*
 * Builds the C Distribution tab page of PETRO through petro_page::page as a full-page indicator
 * table with twenty columns, matching kCarbonNumColumns.
 */
#include "analysis/panels/petro/page_builder.h"

namespace {

using namespace petro_page;

ui::PanelDef buildCarbonNum() {
    // Columns count from 1, so "C" is column 9, after the unlabelled column 8, and "User 6" is the
    // last, column 20.
    return page(
        CARBONNUM, "CARBONNUM", "C Distribution", CARBONNUM_TABLE, "CARBONNUM_TABLE",
        {{"Peak Num", I, 60, 0}, {"m/z", D, 90, 5},        {"Abundance", D, 80, 3}, {"DBE", D, 50, 1},
         {"DBE Abun", D, 80, 6}, {"Group Abun", D, 80, 6}, {"Group", S, 90, 0},     {"", S, 20, 0},
         {"C", I, 40, 0},        {"H", I, 40, 0},          {"N", I, 40, 0},         {"O", I, 40, 0},
         {"S", I, 40, 0},        {"P", I, 40, 0},          {"C13", I, 40, 0},       {"S34", I, 40, 0},
         {"User 3", I, 50, 0},   {"User 4", I, 50, 0},     {"User 5", I, 50, 0},    {"User 6", I, 50, 0}});
}

ui::PanelRegistrar reg(kPetroUir, &buildCarbonNum);

} // namespace
