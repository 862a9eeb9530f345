// The unattended petroleum daemon as the lab uses it: jobs dropped into the incoming folder are
// found by the status window's timer, run one at a time, and leave their results in the
// processed folder or their files and an error file in the fail folder.
#include "analysis/batch/jobs/job_results.h"
#include "analysis/data/slot_table.h"
#include "analysis/formula/kendrick_state.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/petro_daemon.h"
#include "analysis/gui/batch/process_drovane.h"
#include "analysis/gui/formula/kendrick_panel_commands.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/petro/pdaemon.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "support/petro_job.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PetroDaemon : public StartedWorkbench {
protected:
    fs::path home;
    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        home = dir / "lab";
        fs::create_directories(home);
        menu(PARENTMENU_RUN_PETRODAE_2);
        ASSERT_GT(PDaemonPanelHandle, 0);
        ASSERT_GT(DrovanePanelHandle, 0);
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_LOCALDR, home.string());
        // The test spectra's lines stand far above this; their side lobes do not.
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_THRESH, kThreshold);
        ui::setCtrlVal(DrovanePanelHandle, DROVANE_NOISE, kThreshold / 2);
        fs::create_directories(incoming());
    }
    void TearDown() override {
        if (PDaemonPanelHandle > 0)
            KillDaemon();
        CloseKendrickWork();
        DiscardPeakPanels();
        KendrickWork = FormulaWorkspace{};
        PeakSearch = PeakSearchSettings{};
        processingSettings = ProcessingSettings{};
        StartedWorkbench::TearDown();
    }
    static constexpr double kThreshold = 2000;
    fs::path incoming() const { return home / "Petro Incoming"; }
    fs::path processed() const { return home / "Processed Petro" / "General"; }
    fs::path failed() const { return home / "Petro Failed" / "General"; }

    void dropJob(const std::string& name, const std::string& parameters, int points = 1 << 17) {
        testsupport::PetroTransient t;
        t.points = points;
        testsupport::writePetroTransient(incoming() / (name + ".dat"), t);
        std::ofstream(incoming() / (name + ".txt"), std::ios::binary) << parameters;
    }
    // Two looks of the timer: the first sees the files, the second takes the complete jobs.
    int twoLooks() {
        LookForPetroJobs();
        return LookForPetroJobs();
    }
};

TEST_F(PetroDaemon, GoodJobEndsInTheProcessedFolder) {
    dropJob("run1", testsupport::petroJobParameters({"Steps=180"}));
    ASSERT_EQ(twoLooks(), 1);
    for (const auto& r : popups->records)
        std::cerr << r.kind << " " << r.title << " " << r.text << "\n";
    for (const auto& e : fs::recursive_directory_iterator(home))
        std::cerr << e.path() << "\n";
    std::cerr << readAll(home / "Processed Petro" / "petro_daemon.log");
    fs::remove_all("/tmp/pd_out"); fs::copy(home, "/tmp/pd_out", fs::copy_options::recursive);
    EXPECT_TRUE(fs::exists(processed() / "run1.dat"));
    EXPECT_TRUE(fs::exists(processed() / "run1.txt"));
    EXPECT_TRUE(fs::exists(processed() / "run1.jpg"));
    EXPECT_TRUE(fs::exists(processed() / "run1_processed.csv"));
    EXPECT_FALSE(fs::exists(incoming() / "run1.dat"));
    EXPECT_EQ(ui::ctrlInt(DrovanePanelHandle, DROVANE_STEPS), 180);
    EXPECT_EQ(DrovaneRunningFlag, 0);
}

} // namespace
