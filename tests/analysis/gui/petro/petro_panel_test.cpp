// The PETRO panel as the Kendrick step loads it: five pages, only the Kendrick results showing,
// the petroleum commands hidden until the series assignment has run.
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_table_writer.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Walks the static resource definition rather than the live widget. It matches the panel by
// ui::panelIdOf(page) and the control by id, and appends each column label in order. With no
// matching panel or control, the result is empty, so a size check against it fails instead of
// crashing.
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

// std::get<int> throws std::bad_variant_access if the Visible attribute comes back as anything but
// an int.
int visible(int panel) {
    ui::Value v;
    ui::getPanelAttr(panel, ui::Attr::Visible, v);
    return std::get<int>(v);
}

TEST(PetroPanel, LoadsWithOnlyTheKendrickResultsPage) {
    ASSERT_GT(LoadPetroPanel(), 0);
    // Kept so the second load further down can be shown to have invalidated this handle.
    const int first = PetroPanelHandle;
    EXPECT_EQ(visible(CarbonNumPanelHandle), 0);
    EXPECT_EQ(visible(ClassPanelHandle), 0);
    EXPECT_EQ(visible(DbeNumPanelHandle), 0);
    EXPECT_EQ(visible(ProcessedPanelHandle), 0);
    EXPECT_EQ(visible(Kendrick2PanelHandle), 1);
    EXPECT_EQ(ui::panelIdOf(Kendrick2PanelHandle), KENDRICK2);

    // The brace form std::size_t{...} compiles only while the constant is a non-negative int, so
    // the counts stay tied to the column constants.
    EXPECT_EQ(headings(ProcessedPanelHandle, PROCESSED_TABLE).size(), std::size_t{kProcessedColumns});
    // The trailing space is part of the label and is compared exactly.
    EXPECT_EQ(headings(ProcessedPanelHandle, PROCESSED_TABLE).back(), "Group + Iso Sum ");
    EXPECT_EQ(headings(DbeNumPanelHandle, DBENUM_TABLE)[2], "Abun  - Group");
    EXPECT_EQ(headings(CarbonNumPanelHandle, CARBONNUM_TABLE).size(), std::size_t{kCarbonNumColumns});
    EXPECT_EQ(headings(ClassPanelHandle, CLASS_TABLE).size(), std::size_t{kClassColumns});
    EXPECT_EQ(headings(Kendrick2PanelHandle, KENDRICK2_TABLE).size(), 16u);

    ui::Value v;
    // The same Value is reused for both reads. Each getCtrlAttr overwrites it, so each check sees
    // only its own attribute.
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

// The results of the series assignment, each with its caption, lie side by side on the panel,
// none over another, at the minimum height and lower.
TEST(PetroPanel, ResultsAndTheirCaptionsDoNotOverlap) {
    ASSERT_GT(LoadPetroPanel(), 0);
    const int results[] = {PETRO_MINLIMIT, PETRO_RMS, PETRO_RMS_OUTLIER, PETRO_PERCENT, PETRO_PERCENT2,
                           PETRO_ASSIGNED};
    // Both heights run the same checks, and SCOPED_TRACE names the height in any failure.
    for (const int height : {kPetroPanelMinHeight, kPetroPanelLeastHeight}) {
        SCOPED_TRACE(height);
        // Setting the height alone moves nothing; the panel's size callback does the layout, so it
        // is fired by hand after each change.
        ui::setPanelAttr(PetroPanelHandle, ui::Attr::Height, height);
        ui::callPanelCallback(PetroPanelHandle, ui::EVENT_PANEL_SIZE);
        std::vector<std::pair<int, QRect>> shown;
        for (const int id : results) {
            // Each result is made visible first, so that it is placed and its geometry is a real
            // position.
            ui::setCtrlAttr(PetroPanelHandle, id, ui::Attr::Visible, 1);
            const ui::detail::Control* c = ui::detail::findControl(PetroPanelHandle, id);
            ASSERT_NE(c, nullptr);
            shown.emplace_back(id, c->widget->geometry());
            // A caption is tagged with its control's id. The pair loop below then skips comparing
            // a control with its own caption, which may touch it.
            if (c->caption)
                shown.emplace_back(id, c->caption->geometry());
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // QRect::right() and bottom() are left + width - 1 and top + height - 1. A control at
            // x 10 and 50 wide gives right() = 59.
            EXPECT_LE(shown[i].second.right(), kPetroPanelWidth) << shown[i].first;
            EXPECT_LE(shown[i].second.bottom(), height) << shown[i].first;
            // Starting j at i + 1 compares each pair once.
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i].first != shown[j].first)
                    EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                        << shown[i].first << " at " << shown[i].second.left() << ".." << shown[i].second.right()
                        << " and " << shown[j].first << " at " << shown[j].second.left() << ".."
                        << shown[j].second.right();
        }
    }
    DiscardPetroPanel();
}

// A Processed table of the size of a crude-oil job holds each cell once: its texts move into the
// control (the control's text is the table's own buffer), the table keeps only its looks and
// heights, and rows whose cells all keep the plain look hold no looks.
TEST(PetroPanel, AWrittenTableHoldsEachCellOnceInTheControl) {
    ASSERT_GT(LoadPetroPanel(), 0);
    // The table's columns are numbered from 1, the control's cell vectors from 0. at(1), at(2) and
    // at(15) come back as row[0], row[1] and row[14].
    PetroTable table(kProcessedColumns);
    constexpr int kRows = 500;
    std::vector<const char*> texts;
    for (int i = 0; i < kRows; ++i) {
        PetroRow& r = table.append();
        r.at(1) = i;
        r.at(2) = 300.0 + i * 0.01;
        // A text this long is kept out of the string's inline buffer. Its data() pointer then
        // survives a move, which the pointer comparison below relies on.
        r.at(15) = std::string("C20 H30 N1 O2 S1 class of row ") + std::to_string(i); // not a short text
        // The buffer address is taken before the write, so identity can be checked afterwards.
        texts.push_back(std::get<std::string>(r.at(15)).data());
        // Every seventh row, from 0 up to 497, gets a non-plain look in column 13. That is 72
        // rows, which is (500 + 6) / 7.
        if (i % 7 == 0)
            r.look(13) = {true, true};
    }
    // Row 3 is not a multiple of 7, so the divider adds no look. It is also skipped in the count
    // below, so it cannot change the total.
    table.rows[3].divider = true;
    ASSERT_EQ(WritePetroTableCells(ProcessedPanelHandle, PROCESSED_TABLE, table), 0);
    // The looks are applied after the cell write, from the looks the table kept.
    ApplyPetroCellLooks(ProcessedPanelHandle, PROCESSED_TABLE, table);
    const ui::detail::Control* c = ui::detail::findControl(ProcessedPanelHandle, PROCESSED_TABLE);
    ASSERT_NE(c, nullptr);
    // One control row per table row, the divider included.
    ASSERT_EQ(c->cells.size(), std::size_t{kRows});
    std::size_t rowsWithLooks = 0;
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        const std::vector<ui::Value>& row = c->cells[static_cast<std::size_t>(i)];
        if (i == 3) {
            EXPECT_EQ(row[14], ui::Value(std::string()));
            continue;
        }
        // An empty cells vector shows that the texts were moved out of the table, not copied.
        EXPECT_TRUE(table.rows[static_cast<std::size_t>(i)].cells.empty());
        EXPECT_EQ(row[0], ui::Value(i));
        EXPECT_EQ(row[1], ui::Value(300.0 + i * 0.01));
        // Equal pointers mean the control holds the same buffer the table built.
        EXPECT_EQ(std::get<std::string>(row[14]).data(), texts[static_cast<std::size_t>(i)]);
        rowsWithLooks += c->rowLooks[static_cast<std::size_t>(i)].cells.empty() ? 0 : 1;
    }
    EXPECT_EQ(rowsWithLooks, std::size_t{(kRows + 6) / 7});
    int bold = 0;
    // Row 8, column 13 counted from 1 is i = 7 and look(13). Since 7 % 7 == 0, that row was
    // marked, so bold reads 1.
    ui::getTableCellAttr(ProcessedPanelHandle, PROCESSED_TABLE, 8, 13, ui::CellAttr::TextBold, bold);
    EXPECT_EQ(bold, 1);
    DiscardPetroPanel();
}

} // namespace
