// From a data file to the Kendrick views: the version 3 fixture is opened, processed and
// searched for peaks, and the peak list's Kendrick button fills the KENDRICK list and the
// Kendrick results table.
#include "analysis/formula/kendrick_list_rows.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/gui/shell/spectrum_menu_commands.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/vuvarazi/kendrick.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/processing/processing_settings.h"

#include <cmath>

namespace {

class KendrickFromFixture : public StartedWorkbench {
protected:
    void TearDown() override {
        CloseKendrickWork();
        DiscardPeakPanels();
        KendrickWork = FormulaWorkspace{};
        PeakSearch = PeakSearchSettings{};
        processingSettings = ProcessingSettings{};
        StartedWorkbench::TearDown();
    }
};

TEST_F(KendrickFromFixture, PeakListThroughTheKendrickStep) {
    agree();
    processingSettings = ProcessingSettings{}; // Hanning, one zero-fill, FFT magnitude
    OpenDroppedFiles({std::string(VANTORIX_FIXTURES) + "/v3_int16_crlf.dat"});
    ASSERT_EQ(CurrentSlotIndex, 0);
    ProcessCurrentSpectrum();
    PeakSearch.SearchLowMz = 200;
    PeakSearch.SearchHighMz = 1000;
    PeakSearch.RelativeThresholdFlag = 0; // the thresholds below are absolute abundances
    PeakSearch.PeakThreshold = 1.0e6f;
    PeakSearch.NoiseThreshold = 1.0e5f;
    PeakSearch.MinPeakWidth = 3;
    PeakSearch.PeakMzDecimals = 2;
    FindPeaksCommand();
    ASSERT_GT(Peaklist2PanelHandle, 0);

    ASSERT_EQ(ui::callCtrlCallback(Peaklist2PanelHandle, PEAKLIST2_KENDRICK, ui::EVENT_COMMIT), 0);
    // The tones at m/z 300.03, 400.00 and 666.67 all have an odd Kendrick mass floor and no CH2
    // neighbour: three odd series of one peak each, numbered from the most abundant (4 : 2 : 1).
    ASSERT_EQ(KendrickWork.arrays.odd.size(), 3u);
    EXPECT_TRUE(KendrickWork.arrays.even.empty());
    const double tones[] = {666.67, 400.0, 300.03};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(KendrickWork.arrays.odd[static_cast<std::size_t>(i)].mz, tones[i], 0.05);
        EXPECT_EQ(KendrickWork.arrays.odd[static_cast<std::size_t>(i)].series, i);
    }
    int rows = 0;
    ui::getNumListItems(KendrickPanelHandle, KENDRICK_NUMBER, rows);
    ASSERT_EQ(rows, 6); // entry, blank, entry, blank, entry, asterisks
    std::string label;
    ui::getLabelFromIndex(KendrickPanelHandle, KENDRICK_NUMBER, 2, label);
    EXPECT_NE(label.find("400.0"), std::string::npos);
    EXPECT_EQ(KendrickRowInt(label, kKendrickRowSeries), 1);
    ui::getLabelFromIndex(KendrickPanelHandle, KENDRICK_NUMBER, 5, label);
    EXPECT_EQ(label, std::string(107, '*'));

    int tableRows = 0;
    ui::getNumTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, tableRows);
    ASSERT_EQ(tableRows, 3); // no even rows, so no divider
    ui::Value nominal;
    ui::getTableCellVal(Kendrick2PanelHandle, KENDRICK2_TABLE, 2, 6, nominal);
    EXPECT_EQ(std::get<int>(nominal),
              static_cast<int>(std::lround(KendrickWork.arrays.odd[1].mz / 1.0011177)));
}

TEST_F(KendrickFromFixture, PetroSwitchShowsTheMainPanelsMarker) {
    agree();
    const auto markerVisible = [] {
        ui::Value v = 0;
        ui::getCtrlAttr(ParentPanelHandle, PARENT_PTEXT, ui::Attr::Visible, v);
        return std::get<int>(v) != 0;
    };
    ui::setCtrlVal(ParentPanelHandle, PARENT_PETRO, 1);
    ui::callCtrlCallback(ParentPanelHandle, PARENT_PETRO, ui::EVENT_COMMIT);
    EXPECT_TRUE(markerVisible());
    ui::setCtrlVal(ParentPanelHandle, PARENT_PETRO, 0);
    ui::callCtrlCallback(ParentPanelHandle, PARENT_PETRO, ui::EVENT_COMMIT);
    EXPECT_FALSE(markerVisible());
}

} // namespace
