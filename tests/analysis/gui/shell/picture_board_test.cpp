// The picture board's buttons save the windows they name once the workbench has started:
// a picture while the window is open, nothing once it is closed.
#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/formula/kendrick_step_command.h"
#include "analysis/gui/thrash/thrash_handles.h"
#include "analysis/gui/tools/ttb_panel.h"
#include "analysis/gui/workbench/panel_pictures.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/hd_panels.h"
#include "analysis/panels/printsave_panels.h"
#include "analysis/panels/thrash_panels.h"
#include "analysis/panels/ttb_panels.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "shell_fixture.h"
#include "support/file_bytes.h"

#include <QImage>

#include <filesystem>

namespace {

class PictureBoard : public StartedWorkbench {
protected:
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        OpenPrintsave_Callback(0, 0, nullptr, 0);
        ASSERT_GT(PrintPanelHandle, 0);
    }
    void TearDown() override {
        PRINT_CALLBACK(PrintPanelHandle, ui::EVENT_CLOSE, nullptr, 0, 0);
        StartedWorkbench::TearDown();
    }
    // Presses the button with the file dialog answered by `name`; returns the file's path.
    std::filesystem::path press(int button, const std::string& name) {
        const auto file = dir / name;
        popups->fileAnswers.push_back({2, file.string()});
        Printsave_Callback(PrintPanelHandle, button, ui::EVENT_COMMIT, nullptr, 0, 0);
        return file;
    }
};

TEST_F(PictureBoard, ButtonsSaveTheirWindowWhileItIsOpen) {
    struct Case {
        int button;
        int* handle;
        const char* resource;
        int panelId;
        int closed; // the handle's value after the window closed
    };
    const Case cases[] = {
        {PRINT_PEAKS, &Peaklist2PanelHandle, kVuvaraziUir, PEAKLIST2, 0},
        {PRINT_KENDRICK, &KendrickPanelHandle, kVuvaraziUir, KENDRICK, -1},
        {PRINT_STEALTH, &SilentPanelHandle, kThrashPanelsUir, SILENT, -1},
        {PRINT_BATCHHDRESULT, &HdResultsPanelHandle, kHdUir, RESULTS, -1},
        {PRINT_AUTOTTB, &BatchTtbPanelHandle, kTtbUir, BATCHTTB, -1},
        {PRINT_TTB, &TtbIonsPanelHandle, kTtbUir, IONS, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        *c.handle = ui::loadPanel(0, c.resource, c.panelId);
        ui::displayPanel(*c.handle);
        const auto open = press(c.button, "open" + std::to_string(c.button) + ".bmp");
        QImage image(QString::fromStdString(open.string()));
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(image.width(), 50);

        // A closed window: its handle reset, or still naming the discarded panel.
        const int stale = *c.handle;
        ui::discardPanel(stale);
        for (int handle : {c.closed, stale}) {
            *c.handle = handle;
            EXPECT_FALSE(std::filesystem::exists(press(c.button, "closed.bmp")));
        }
        *c.handle = c.closed;
    }
}

TEST_F(PictureBoard, ThePlotWindowsButtonSaysPlotWindowWithoutAPlot) {
    ui::Value label;
    ui::getCtrlAttr(PrintPanelHandle, PRINT_MAIN, ui::Attr::Label, label);
    EXPECT_EQ(label, ui::Value(std::string("Plot Window")));
}

TEST_F(PictureBoard, HiddenLongLivedWindowsSaveAndAbsentOnesDoNot) {
    // The calibration window and the preference pages are loaded at start-up and kept hidden.
    EXPECT_TRUE(std::filesystem::exists(press(PRINT_CAL, "cal.bmp")));
    EXPECT_TRUE(std::filesystem::exists(press(PRINT_PREFERENCE, "pref.bmp")));
    // The silent-running panel exists only during a silent THRASH run.
    EXPECT_FALSE(std::filesystem::exists(press(PRINT_STEALTH, "stealth.bmp")));
}

TEST_F(PictureBoard, APictureReachesAFileWhoseNameIsNotUtf8) {
    // Names copied in a single-byte encoding keep their raw bytes.
    const auto file = press(PRINT_CAL, "cal\xe9\xff.bmp");
    EXPECT_EQ(testsupport::fileBytes(file).substr(0, 2), "BM");
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        pictures += entry.path().filename().string().rfind("cal", 0) == 0;
    EXPECT_EQ(pictures, 1);
}

} // namespace
