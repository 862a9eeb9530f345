// The pages of the PETRO tab control: one indicator table filling the page. Shared by the page
// sources of "petro.uir".
#pragma once

#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro_panels.h"
#include "platform/ui/resource_builders.h"

#include <vector>

namespace petro_page {

inline constexpr ui::ValueType I = ui::ValueType::Int;
inline constexpr ui::ValueType D = ui::ValueType::Double;
inline constexpr ui::ValueType S = ui::ValueType::String;

// A page of the PETRO tab control holding one indicator table that fills the page.
inline ui::PanelDef page(int id, const char* name, const char* title, int tableId, const char* tableName,
                         std::vector<ui::ColumnDef> columns) {
    ui::PanelDef p = ui::makePanel(id, name, title, 1065, 505);
    ui::ControlDef table = ui::makeControl(tableId, tableName, ui::CtrlKind::Table, "", 5, 5);
    table.width = 1050;
    table.height = 490;
    table.indicator = true;
    table.columns = std::move(columns);
    p.controls.push_back(table);
    return p;
}

} // namespace petro_page
