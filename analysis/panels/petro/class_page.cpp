/*
 * Builds the Class tab page as a full-page indicator table with two columns, matching
 * kClassColumns.
 */
#include "analysis/panels/petro/page_builder.h"

namespace {

using namespace petro_page;

ui::PanelDef buildClass() {
    return page(CLASS, "CLASS", "Class", CLASS_TABLE, "CLASS_TABLE",
                {{"Class", S, 160, 0}, {"Summed Abundance", D, 140, 6}});
}

ui::PanelRegistrar reg(kPetroUir, &buildClass);

} // namespace
