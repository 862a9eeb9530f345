// The program's result and phasing windows open on the screen, and the resizable ones beside the
// plot window, sized to the room there, never over it; a window a command opens with another
// opens beside that one.
#include "shell_fixture.h"

#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/panels/deconv_panels.h"
#include "analysis/panels/hd_panels.h"
#include "analysis/panels/phase_panels.h"
#include "analysis/panels/remote_panels.h"
#include "analysis/panels/thrash_panels.h"
#include "analysis/panels/ttb_panels.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/ui/control_access.h"
#include "platform/ui/menus.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QRect frameOf(int panel) {
    return ui::detail::panelWidget(panel)->frameGeometry();
}

// A main window in the screen's top left corner and a plot window in it, leaving room beside and
// below the main window.
class ResultWindows : public StartedWorkbench {
protected:
    QRect desk, plot;
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        desk = QGuiApplication::primaryScreen()->availableGeometry();
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Top, 0);
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Left, 0);
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Width, 420);
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::Height, 330);
        popups->fileAnswers.push_back({ui::FILE_EXISTING, quarnFile("run.dat")});
        menu(PARENTMENU_FILE_OPEN_QUARN);
        const int plotPanel = panels[0].plot_panel;
        ASSERT_GT(plotPanel, 0);
        ui::setPanelAttr(plotPanel, ui::Attr::Top, 0);
        ui::setPanelAttr(plotPanel, ui::Attr::Left, 0);
        ui::setPanelAttr(plotPanel, ui::Attr::Width, 400);
        ui::setPanelAttr(plotPanel, ui::Attr::Height, 220);
        QWidget* sub = ui::detail::panelWidget(plotPanel)->parentWidget();
        plot = QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size());
        ASSERT_GT(desk.right() - plot.right(), 300) << "room beside the plot";
    }
};

TEST_F(ResultWindows, OpenOnTheScreenAndTheResizableOnesBesideThePlot) {
    struct Listed {
        const char* name;
        const char* resource;
        int panel;
    } listed[] = {
        {"Peak List", kThrashPanelsUir, PEAK},
        {"Peaks Found", kVuvaraziUir, PEAKLIST2},
        {"Mass Domain", kDeconvUir, DECONV_MAIN},
        {"Manual Phasing Control", kPhaseUir, MPHASE},
        {"optimisation panel", kPhaseOptimizeUir, PHASEOPT},
        {"Phase Manual", kPhaseUir, PHASEMAN},
        {"PHASE", kPhaseUir, PHASE},
        {"TTB", kTtbUir, IONS},
        {"remote panel", kRemoteUir, DROVANE},
        {"HD panel", kHdUir, BATCH_HD},
        {"HD lookup table", kHdUir, LOOKUP},
    };
    for (const Listed& w : listed) {
        const int p = ui::loadPanel(0, w.resource, w.panel);
        ASSERT_GT(p, 0) << w.name;
        const QSize asked = ui::detail::panelWidget(p)->size();
        ui::displayPanel(p);
        const QRect at = frameOf(p);
        const QSize size = ui::detail::panelWidget(p)->size();
        if (ui::detail::findPanel(p)->def.sizable) {
            EXPECT_TRUE(desk.contains(at)) << w.name << " off the screen";
            EXPECT_FALSE(at.intersects(plot)) << w.name << " over the plot";
            EXPECT_LE(size.width(), asked.width()) << w.name;
            EXPECT_LE(size.height(), asked.height()) << w.name;
            EXPECT_GE(size.width(), ui::kLeastSizedWindow.width()) << w.name;
            EXPECT_GE(size.height(), ui::kLeastSizedWindow.height()) << w.name;
        } else if (size.width() < desk.width() && size.height() < desk.height()) {
            EXPECT_TRUE(desk.contains(at)) << w.name << " off the screen";
        } else {
            EXPECT_TRUE(desk.contains(at.topLeft())) << w.name << ": its title bar off the screen";
        }
        ui::discardPanel(p);
    }
}

TEST_F(ResultWindows, BatchTtbOpensBesideTtb) {
    ui::callMenuCallback(ParentMenuBarHandle, PARENTMENU_RUN_TTB, ParentPanelHandle);
    ASSERT_GT(TtbIonsPanelHandle, 0);
    ASSERT_GT(BatchTtbPanelHandle, 0);
    const QRect ttb = frameOf(TtbIonsPanelHandle), batch = frameOf(BatchTtbPanelHandle);
    EXPECT_FALSE(batch.intersects(ttb)) << "Batch TTB over TTB";
    EXPECT_FALSE(batch.intersects(plot)) << "Batch TTB over the plot";
    EXPECT_FALSE(ttb.intersects(plot)) << "TTB over the plot";
    EXPECT_TRUE(desk.contains(ttb) && desk.contains(batch));
    ui::discardPanel(BatchTtbPanelHandle);
    ui::discardPanel(TtbIonsPanelHandle);
    BatchTtbPanelHandle = TtbIonsPanelHandle = -1;
}

} // namespace
