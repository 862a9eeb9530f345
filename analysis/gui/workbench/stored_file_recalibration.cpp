/*
 * Writes the calibration panel's A and B constants into copies of stored data files. Both commands
 * go through rewriteFile, which chooses the Odyssey or Quarn rewriter by source kind, writes the
 * copy to "<path>.new" and shows the write result. RecalibrateChosenFiles passes SOURCE_QUARN for
 * every file chosen in the dialog.
 */
#include "analysis/gui/workbench/stored_file_recalibration.h"

#include "analysis/data/calibration_rewrite.h"
#include "analysis/gui/data/write_result_popup.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/panels/vuvarazi/calibrate.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

#include <string>
#include <vector>

namespace {

// An Odyssey spectrum keeps its constants in the Odyssey parameter table; every other stored
// file is a Quarn data file with "Source Coeff" header lines.
int rewriteFile(const std::string& path, int sourceKind, double a, double b) {
    // For example, "run1.dat" is rewritten into "run1.dat.new"; the original path is passed only
    // as the input.
    std::string output = path + ".new";
    const WriteResult result = sourceKind == SOURCE_ODYSSEY
                                   ? Change_Odyssey_Calibration_Go(path, output, a, b)
                                   : Change_QUARN_Calibration_Go(path, output, a, b);
    return ShowWriteResult(result);
}

int rewriteCalibrationSlot(int panel) {
    // When no slot is returned, the rewrite ends with -1 and no file is touched.
    SpectrumSlot* slot = CalibrationSlotOrRefuse();
    if (!slot)
        return -1;
    return rewriteFile(slot->spectrum.path, slot->spectrum.source_kind,
                       ui::ctrlDouble(panel, CALIBRATE_ATERM), ui::ctrlDouble(panel, CALIBRATE_BTERM));
}

} // namespace

int RecalibrateCurrentFile(int panel) {
    if (!ui::confirmPopup("Recalibrate current file?", "Do you want to recalibrate the current file?"))
        return 0;
    return rewriteCalibrationSlot(panel);
}

int RecalibrateChosenFiles(int panel) {
    const bool withCurrent =
        ui::confirmPopup("Recalibrate current file?", "Do you want to recalibrate the current file as well?");
    int count = 0;
    std::vector<std::string> paths;
    const bool chosen =
        MultiFileSelectPopupinThread("*.dat", "*.dat", "Select Quarn / Vantorix files to recalibrate.", count,
                                     paths) == 1;
    // Both questions are answered before any file is written. A failed rewrite sets status to -1,
    // but the remaining files are still processed.
    int status = 0;
    if (withCurrent && rewriteCalibrationSlot(panel) != 0)
        status = -1;
    if (!chosen)
        return status;
    const double a = ui::ctrlDouble(panel, CALIBRATE_ATERM);
    const double b = ui::ctrlDouble(panel, CALIBRATE_BTERM);
    for (const std::string& path : paths)
        if (rewriteFile(path, SOURCE_QUARN, a, b) != 0)
            status = -1;
    return status;
}
