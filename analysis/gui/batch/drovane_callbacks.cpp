/*
 * Ties the DROVANE panel to unattended jobs. A job parameter reading is applied control by control
 * through kJobKeyControls, then Caltype_callback runs so the fit control's dimming matches the
 * calibration type. A saved panel state is restored by the run time instead, and IsPanelStateFile
 * and IsPanelStateText tell the two file kinds apart by their first line. ReadDrovaneFolders and
 * DrovaneProfiles read folders and operator profiles back from the panel. Two callbacks set
 * DrovaneBypassFlag, and many of the others do nothing.
 */
#include "analysis/gui/batch/drovane_callbacks.h"

#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_parameter_file.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/remote_panels.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_state_format.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <fstream>

// Set by GoRemoteTest_callback (always 1) and by Bypassdebug_callback (the control's value).
int DrovaneBypassFlag = 0;

namespace {

// The control each job parameter key sets, in the order of kJobKeys.
constexpr int kJobKeyControls[kJobKeyCount] = {
    DROVANE_MODE,       DROVANE_TRUNC,       DROVANE_FILLS,      DROVANE_APOD,        DROVANE_BASELINE,
    DROVANE_STARTPHASE, DROVANE_ENDPHASE,    DROVANE_STEPS,      DROVANE_PHASEMETHOD, DROVANE_CMIN,
    DROVANE_CMAX,       DROVANE_HMIN,        DROVANE_HMAX,       DROVANE_NMIN,        DROVANE_NMAX,
    DROVANE_OMIN,       DROVANE_OMAX,        DROVANE_SMIN,       DROVANE_SMAX,        DROVANE_HALVORNFILTER,
    DROVANE_IONTYPE,    DROVANE_HC,          DROVANE_S1,         DROVANE_S2,          DROVANE_S1O1,
    DROVANE_N1,         DROVANE_N1O2,        DROVANE_O1,         DROVANE_O1 + 1,      DROVANE_CALMAIN,
    DROVANE_AUTOCALERR, DROVANE_KENDRICKERR, DROVANE_MASSIGNERR, DROVANE_3TERMERR,
};

} // namespace

// Loads only when the handle is not valid, so repeated calls return the same panel.
int LoadDrovane() {
    if (!ui::isValidPanel(DrovanePanelHandle))
        DrovanePanelHandle = ui::loadPanel(0, kRemoteUir, DROVANE);
    return DrovanePanelHandle;
}

namespace {

// A failed reading sets `why` and returns -1 before any control changes. Every other kind of value
// is rounded with lround, half away from zero, so 2.5 becomes 3; Real values are set as they are.
int applyJobParameters(const JobParameterReading& reading, std::string& why) {
    if (!reading.ok) {
        why = reading.message;
        return -1;
    }
    const int panel = DrovanePanelHandle;
    for (const JobSetting& s : reading.settings) {
        const int control = kJobKeyControls[s.key];
        const int whole = static_cast<int>(std::lround(s.value));
        switch (kJobKeys[s.key].kind) {
        case JobValueKind::RingIndex:
            ui::setCtrlIndex(panel, control, whole);
            break;
        case JobValueKind::Integer:
        case JobValueKind::Check:
            ui::setCtrlVal(panel, control, whole);
            break;
        case JobValueKind::Real:
            ui::setCtrlVal(panel, control, s.value);
            break;
        }
    }
    // The fit choice follows the calibration type as when the user picks it.
    Caltype_callback(panel, DROVANE_CALMAIN, ui::EVENT_COMMIT, nullptr, 0, 0);
    return 0;
}

} // namespace

int LoadDrovanePanel2(const std::string& path, std::string& why) {
    return applyJobParameters(ReadJobParameterFile(path), why);
}

int LoadDrovaneParameterText(const std::string& text, std::string& why) {
    return applyJobParameters(ReadJobParameterText(text), why);
}

// Discards the reason and returns only the status.
int LoadDrovanePanel2(const std::string& path) {
    std::string why;
    return LoadDrovanePanel2(path, why);
}

// The panel is shown before its state is recalled; the status comes from the recall, and DROVANE
// must already be loaded.
int LoadDrovanePanel(const std::string& path) {
    ui::displayPanel(DrovanePanelHandle);
    return ui::recallPanelState(DrovanePanelHandle, path, 0);
}

// Only the first line is read, in binary mode, so a CR left on it is handled by IsPanelStateText.
bool IsPanelStateFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    return IsPanelStateText(first);
}

bool IsPanelStateText(std::string_view text) {
    // With no newline, find gives npos and the whole text is kept; a trailing CR is removed so
    // CRLF files also match.
    std::string_view first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    return first == ui::detail::kPanelStateHeader;
}

DrovaneFolders ReadDrovaneFolders() {
    DrovaneFolders f;
    const int panel = DrovanePanelHandle;
    const std::string drive = ui::ctrlString(panel, DROVANE_LOCALDR);
    f.input = JoinJobFolder(drive, ui::ctrlString(panel, DROVANE_INPUTDIR));
    f.output = JoinJobFolder(drive, ui::ctrlString(panel, DROVANE_OUTPUTDIR));
    f.fail = JoinJobFolder(drive, ui::ctrlString(panel, DROVANE_FAILDIR));
    // A negative ring index is read as item 0.
    f.userIndex = std::max(0, ui::ctrlIndex(panel, DROVANE_USER));
    ui::getLabelFromIndex(panel, DROVANE_USER, f.userIndex, f.user);
    return f;
}

std::vector<std::string> DrovaneProfiles() {
    std::vector<std::string> labels;
    int count = 0;
    ui::getNumListItems(DrovanePanelHandle, DROVANE_USER, count);
    for (int i = 0; i < count; ++i) {
        std::string label;
        ui::getLabelFromIndex(DrovanePanelHandle, DROVANE_USER, i, label);
        labels.push_back(label);
    }
    return labels;
}

// Close hides the panel instead of discarding it, so DrovanePanelHandle stays valid for later
// jobs.
int Drovanepanel_callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

int GoRemoteTest_callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        DrovaneBypassFlag = 1;
    return 0;
}

int Bypassdebug_callback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        DrovaneBypassFlag = ui::ctrlInt(panel, control);
    return 0;
}

// Dims DROVANE_FIT when the calibration ring index is below 3: index 2 dims it, index 3 enables
// it.
int Caltype_callback(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::setCtrlAttr(panel, DROVANE_FIT, ui::Attr::Dimmed, ui::ctrlIndex(panel, control) < 3 ? 1 : 0);
    return 0;
}

int Drovaneexit_callback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::hidePanel(panel);
    return 0;
}

// This callback and those below it return 0 for every event and change nothing.
int Drovanemode_callback(int, int, int, void*, int, int) {
    return 0;
}
int SNabs_callback(int, int, int, void*, int, int) {
    return 0;
}
int ChangeDrive_callback(int, int, int, void*, int, int) {
    return 0;
}
int Loaddat_callback(int, int, int, void*, int, int) {
    return 0;
}
int Submit_callback(int, int, int, void*, int, int) {
    return 0;
}
int Storeuir_callback(int, int, int, void*, int, int) {
    return 0;
}
int Loaduir_callback(int, int, int, void*, int, int) {
    return 0;
}
int Defaultuir_callback(int, int, int, void*, int, int) {
    return 0;
}
int Custom_callback(int, int, int, void*, int, int) {
    return 0;
}
int Customcheck_callback(int, int, int, void*, int, int) {
    return 0;
}
int Print_callback(int, int, int, void*, int, int) {
    return 0;
}
