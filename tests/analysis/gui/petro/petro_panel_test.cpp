// The PETRO panel as the Kendrick step loads it: five pages, only the Kendrick results showing,
// the petroleum commands hidden until the series assignment has run.
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro_panels.h"
#include "platform/ui/panels.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> headings(int page, int table) {
    std::vector<std::string> out;
    const ui::ResourceDef* r = ui::findResource(kPetroUir);
    for (const ui::PanelDef& p : r->panels)
        if (p.id == ui::panelIdOf(page))
            for (const ui::ControlDef& c : p.controls)
                if (c.id == table)
                    for (const ui::ColumnDef& col : c.columns)
                        out.push_back(col.label);
    return out;
}

int visible(int panel) {
    ui::Value v;
    ui::getPanelAttr(panel, ui::Attr::Visible, v);
    return std::get<int>(v);
}

TEST(PetroPanel, LoadsWithOnlyTheKendrickResultsPage) {
    ASSERT_GT(LoadPetroPanel(), 0);
    const int first = PetroPanelHandle;
    EXPECT_EQ(visible(CarbonNumPanelHandle), 0);
    EXPECT_EQ(visible(ClassPanelHandle), 0);
    EXPECT_EQ(visible(DbeNumPanelHandle), 0);
    EXPECT_EQ(visible(ProcessedPanelHandle), 0);
    EXPECT_EQ(visible(Kendrick2PanelHandle), 1);
    EXPECT_EQ(ui::panelIdOf(Kendrick2PanelHandle), KENDRICK2);

    EXPECT_EQ(headings(ProcessedPanelHandle, PROCESSED_TABLE).size(), std::size_t{kProcessedColumns});
    EXPECT_EQ(headings(ProcessedPanelHandle, PROCESSED_TABLE).back(), "Group + Iso Sum ");
    EXPECT_EQ(headings(DbeNumPanelHandle, DBENUM_TABLE)[2], "Abun  - Group");
    EXPECT_EQ(headings(CarbonNumPanelHandle, CARBONNUM_TABLE).size(), std::size_t{kCarbonNumColumns});
    EXPECT_EQ(headings(ClassPanelHandle, CLASS_TABLE).size(), std::size_t{kClassColumns});
    EXPECT_EQ(headings(Kendrick2PanelHandle, KENDRICK2_TABLE).size(), 16u);

    ui::Value v;
    ui::getCtrlAttr(PetroPanelHandle, PETRO_PROCESS, ui::Attr::Visible, v);
    EXPECT_EQ(v, ui::Value(0));
    ui::getCtrlAttr(PetroPanelHandle, PETRO_SAVE, ui::Attr::Dimmed, v);
    EXPECT_EQ(v, ui::Value(1));
    EXPECT_EQ(ui::ctrlInt(PetroPanelHandle, PETRO_MINLIMIT), 2);

    // A second load replaces the first panel; discarding resets every handle.
    ASSERT_GT(LoadPetroPanel(), 0);
    EXPECT_FALSE(ui::isValidPanel(first));
    DiscardPetroPanel();
    EXPECT_EQ(PetroPanelHandle, -1);
    EXPECT_EQ(ProcessedPanelHandle, -1);
    EXPECT_EQ(Kendrick2PanelHandle, -1);
}

} // namespace
