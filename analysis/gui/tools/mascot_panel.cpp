/*
 * Runs the search-submission panel: it reads and fills the panel's controls as a MascotSearch,
 * keeps a list of profile files whose paths are mirrored to "Mascot.ini" in the working folder,
 * and submits a search built from the panel and a peak list into an inbox folder. The list control
 * holds the profile paths as item values, and writeMascotINI rebuilds the ini from them after each
 * change it makes. ShowSearchSubmission calls initializeMascot before each display, which creates
 * an empty ini or reloads the list from it and restores the saved inbox. MascotRunCallback checks
 * the required fields, then the peak list, then the inbox, and submits only when all three pass.
 */
#include "analysis/gui/tools/mascot_panel.h"

#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/mascot/mascot.h"
#include "analysis/tools/search/mascot_profile_list.h"
#include "analysis/tools/search/mascot_search_file.h"
#include "analysis/tools/search/search_submission.h"
#include "platform/runtime/popups.h"
#include "platform/text/paths.h"
#include "platform/text/whole_file.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <filesystem>

// Stays -1 until start-up loads the panel; ShowSearchSubmission does nothing while the handle is
// not a valid panel.
int MascotPanelHandle = -1;

namespace {

// Falls back to "." when the current directory cannot be read, so callers get a path string either
// way.
std::string workingFolder() {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

// Resolved at each call, so a change of current directory changes which ini is read and written.
std::string iniPath() {
    return text::joinPath(workingFolder(), "Mascot.ini");
}

// Successful writes stay silent; only a failed result shows its title and message.
void showFailure(const WriteResult& r) {
    if (!r.ok())
        ui::messagePopup(r.title, r.message);
}

// The query's status is ignored, so a failed lookup reads as unchecked because `on` starts false.
bool checked(int panel, int control, int index) {
    bool on = false;
    ui::isListItemChecked(panel, control, index, on);
    return on;
}

MascotSearch readPanel(int panel) {
    MascotSearch s;
    s.name = ui::ctrlString(panel, MASCOT_NAME);
    s.email = ui::ctrlString(panel, MASCOT_EMAIL);
    s.title = ui::ctrlString(panel, MASCOT_SEARCH_TITLE);
    s.tolerance = ui::ctrlDouble(panel, MASCOT_MS_MS_TOL);
    // With no selection the index is negative, and it is clamped to 0; the same applies to the
    // charge below.
    s.toleranceUnit = std::max(0, ui::ctrlIndex(panel, MASCOT_MS_MS_TOL_SCALE));
    for (int i = 0; i < kModificationCount; ++i) {
        s.fixedMods[static_cast<std::size_t>(i)] =
            checked(panel, MASCOT_FIXED_MOD, MascotModificationItem(i));
        s.variableMods[static_cast<std::size_t>(i)] =
            checked(panel, MASCOT_VARIABLE_MOD, MascotModificationItem(i));
    }
    s.noFixedMods = checked(panel, MASCOT_FIXED_MOD, kMascotNoneItem);
    s.noVariableMods = checked(panel, MASCOT_VARIABLE_MOD, kMascotNoneItem);
    // Only MASCOT_MONOISO is read; the average control is taken as its opposite, which MascotCB
    // and fillPanel keep true.
    s.monoisotopic = ui::ctrlInt(panel, MASCOT_MONOISO) != 0;
    s.charge = std::max(0, ui::ctrlIndex(panel, MASCOT_PEPTIDE_CHARGE));
    s.precursor = ui::ctrlDouble(panel, MASCOT_PRECURSOR);
    return s;
}

void fillPanel(int panel, const MascotSearch& s) {
    ui::setCtrlVal(panel, MASCOT_NAME, s.name);
    ui::setCtrlVal(panel, MASCOT_EMAIL, s.email);
    ui::setCtrlVal(panel, MASCOT_SEARCH_TITLE, s.title);
    ui::setCtrlVal(panel, MASCOT_MS_MS_TOL, s.tolerance);
    ui::setCtrlIndex(panel, MASCOT_MS_MS_TOL_SCALE, s.toleranceUnit);
    for (int i = 0; i < kModificationCount; ++i) {
        ui::checkListItem(panel, MASCOT_FIXED_MOD, MascotModificationItem(i),
                          s.fixedMods[static_cast<std::size_t>(i)]);
        ui::checkListItem(panel, MASCOT_VARIABLE_MOD, MascotModificationItem(i),
                          s.variableMods[static_cast<std::size_t>(i)]);
    }
    ui::checkListItem(panel, MASCOT_FIXED_MOD, kMascotNoneItem, s.noFixedMods);
    ui::checkListItem(panel, MASCOT_VARIABLE_MOD, kMascotNoneItem, s.noVariableMods);
    ui::setCtrlVal(panel, MASCOT_MONOISO, s.monoisotopic ? 1 : 0);
    // Written as the complement of the monoisotopic flag so that exactly one of the two mass kinds
    // shows as on.
    ui::setCtrlVal(panel, MASCOT_AVERAGE, s.monoisotopic ? 0 : 1);
    ui::setCtrlIndex(panel, MASCOT_PEPTIDE_CHARGE, s.charge);
    ui::setCtrlVal(panel, MASCOT_PRECURSOR, s.precursor);
}

std::vector<SearchPeak> searchPeaks(const std::vector<PeakListRowTexts>& rows) {
    std::vector<SearchPeak> peaks;
    for (const PeakListRowTexts& r : rows)
        peaks.push_back({LeadingNumber(r.mz), LeadingNumber(r.scaledAbundance)});
    return peaks;
}

// The peaks a search sends: those of the peak list that is open, else those of the last one,
// whose window was closed.
struct PeaksToSearch {
    std::vector<SearchPeak> peaks;
    bool listed = false; // a peak search was made (its list is open or was closed)
    bool closed = false; // the list's window was closed
};

// The open list wins over a closed one. With neither, listed stays false and peaks stays empty, so
// the caller can tell "no search made" apart from "a search found no peaks".
PeaksToSearch peaksToSearch() {
    PeaksToSearch p;
    if (const auto open = OpenPeakListRows()) {
        p.listed = true;
        p.peaks = searchPeaks(*open);
    } else if (ClosedPeakListRows) {
        p.listed = p.closed = true;
        p.peaks = searchPeaks(*ClosedPeakListRows);
    }
    return p;
}

// The rows of the current peak list: as many as the "Peaks Found" list holds, each m/z and
// scaled abundance read from the texts of the hidden peak-list panel.
std::vector<SearchPeak> currentPeakList() {
    // Unlike peaksToSearch, a closed list is not used, so storing a profile while the list is
    // closed writes no peaks.
    const auto open = OpenPeakListRows();
    return open ? searchPeaks(*open) : std::vector<SearchPeak>{};
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Any error, such as a path that does not exist, sets ec and yields false, so the folders are
    // treated as different.
    return std::filesystem::equivalent(a, b, ec);
}

bool profileListed(const std::string& path) {
    int count = 0;
    ui::getNumListItems(MascotPanelHandle, MASCOT_PROFILE, count);
    for (int i = 0; i < count; ++i) {
        ui::Value v;
        ui::getValueFromIndex(MascotPanelHandle, MASCOT_PROFILE, i, v);
        // This is an exact string match on the stored path, so two spellings of one file both
        // count as unlisted.
        if (const std::string* s = std::get_if<std::string>(&v); s && *s == path)
            return true;
    }
    return false;
}

void appendProfile(const std::string& path) {
    const ProfileEntry e = MakeProfileEntry(path);
    // Index -1 appends at the end; the label shown comes from MakeProfileEntry and the item value
    // is the path.
    ui::insertListItem(MascotPanelHandle, MASCOT_PROFILE, -1, e.label, e.path);
}

std::string profilePath(int index) {
    ui::Value v;
    // Returns an empty string when the index is out of range or the item's value is not a string.
    if (ui::getValueFromIndex(MascotPanelHandle, MASCOT_PROFILE, index, v) < 0)
        return {};
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

void addProfile() {
    std::string path;
    // Only an existing file is accepted. A path already on the list is skipped with no message and
    // no ini write.
    if (FileSelectPopupinThread(path, "Add Profile", "*.pfl", "*.pfl", ui::BUTTON_OK) != ui::FILE_EXISTING)
        return;
    ui::WaitCursor wait;
    if (profileListed(path))
        return;
    appendProfile(path);
    writeMascotINI();
}

void removeProfile() {
    const int index = ui::ctrlIndex(MascotPanelHandle, MASCOT_PROFILE);
    if (index < 0)
        return; // an empty list or nothing selected
    std::string label;
    ui::getLabelFromIndex(MascotPanelHandle, MASCOT_PROFILE, index, label);
    // Only a result of 1 goes on to delete; any other answer leaves the list untouched.
    if (ui::confirmPopup("Delete Profile",
                         "Are you sure you want to delete \"" + label + "\" from the Profiles list?") != 1)
        return;
    ui::deleteListItem(MascotPanelHandle, MASCOT_PROFILE, index, 1);
    writeMascotINI();
}

void storeChosenProfile() {
    std::string path;
    const int status = FileSelectPopupinThread(path, "Store Profile", "*.pfl", "*.pfl", ui::BUTTON_SAVE);
    // A new file name is allowed here, since storing creates the file.
    if (status != ui::FILE_EXISTING && status != ui::FILE_NEW)
        return;
    ui::WaitCursor wait;
    // The file is written first, and the path is listed only after a successful store, and only if
    // it is not already on the list.
    if (storeProfile(path) != 1)
        return;
    if (!profileListed(path)) {
        appendProfile(path);
        writeMascotINI();
    }
}

} // namespace

int storeProfile(const std::string& path) {
    const WriteResult r = WriteMascotSearchFile(path, readPanel(MascotPanelHandle), currentPeakList());
    showFailure(r);
    // Maps the write result to 1 on success and 0 on failure, after any failure popup.
    return r.ok() ? 1 : 0;
}

int resetCtrl() {
    // A default-constructed MascotSearch gives the cleared state of every control.
    fillPanel(MascotPanelHandle, MascotSearch{});
    return 1;
}

int loadProfile(int index) {
    // Resetting first means that an empty path or a non-file leaves the panel at defaults, and the
    // call still returns 1.
    resetCtrl();
    const std::string path = profilePath(index);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return 1;
    std::string bytes;
    text::readWholeFile(path, bytes);
    MascotSearch s;
    // The profile is applied onto a default MascotSearch, so any field the file does not set keeps
    // its default.
    ApplyMascotProfile(bytes, s);
    fillPanel(MascotPanelHandle, s);
    return 1;
}

void writeMascotINI() {
    std::vector<ProfileEntry> entries;
    int count = 0;
    ui::getNumListItems(MascotPanelHandle, MASCOT_PROFILE, count);
    for (int i = 0; i < count; ++i)
        entries.push_back(MakeProfileEntry(profilePath(i)));
    showFailure(WriteProfileList(iniPath(), entries));
}

int readMascotINI() {
    ui::clearListCtrl(MascotPanelHandle, MASCOT_PROFILE);
    const ProfileListRead list = ReadProfileList(iniPath());
    for (const ProfileEntry& e : list.entries)
        ui::insertListItem(MascotPanelHandle, MASCOT_PROFILE, -1, e.label, e.path);
    // Entries whose files are gone are reported, and the ini is rewritten so that they do not come
    // back on the next load.
    if (!list.missing.empty()) {
        std::string text = "These profiles no longer exist and were taken off the Profiles list:\n";
        for (const std::string& m : list.missing)
            text += "          " + m + "\n";
        ui::messagePopup("Profiles", text);
        writeMascotINI();
    }
    return 1;
}

int initializeMascot() {
    std::error_code ec;
    // On first use an empty profile list is written; otherwise the list control is refilled from
    // the ini.
    if (!std::filesystem::exists(iniPath(), ec))
        showFailure(WriteProfileList(iniPath(), {}));
    else
        readMascotINI();
    // The inbox is read from its own settings file on every initialization.
    ui::setCtrlVal(MascotPanelHandle, MASCOT_INBOX, ReadSearchInbox(SearchInboxSettingPath()));
    return 1;
}

int ShipMascotFile() {
    return 1;
}

int MascotCB(int panel, int control, int event, void*, int, int) {
    // Only commit events are handled, and this callback returns 0 in every case.
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case MASCOT_LOAD:
        // Load acts only when a profile is selected.
        if (const int index = ui::ctrlIndex(panel, MASCOT_PROFILE); index >= 0)
            loadProfile(index);
        break;
    case MASCOT_ADD:
        addProfile();
        break;
    case MASCOT_REMOVE:
        removeProfile();
        break;
    case MASCOT_STORE:
        storeChosenProfile();
        break;
    // The two mass kinds act as a pair: the one clicked is on, the other off.
    case MASCOT_MONOISO:
        ui::setCtrlVal(panel, MASCOT_MONOISO, 1);
        ui::setCtrlVal(panel, MASCOT_AVERAGE, 0);
        break;
    case MASCOT_AVERAGE:
        ui::setCtrlVal(panel, MASCOT_AVERAGE, 1);
        ui::setCtrlVal(panel, MASCOT_MONOISO, 0);
        break;
    case MASCOT_RESETCTRL:
        resetCtrl();
        break;
    case MASCOT_CANCEL:
        ui::hidePanel(panel);
        break;
    default:
        break;
    }
    return 0;
}

int MascotRunCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || control != MASCOT_RUN)
        return 0;
    const MascotSearch search = readPanel(panel);
    if (const std::string missing = MissingSearchFields(search); !missing.empty()) {
        ui::messagePopup("Missing Fields", "The following required fields are missing:\n" + missing);
        return 0;
    }
    const PeaksToSearch found = peaksToSearch();
    const std::vector<SearchPeak>& peaks = found.peaks;
    if (!found.listed) {
        ui::messagePopup("Search Submission",
                         "There is no peak list to search: find the peaks of a spectrum first (Analyze ▸ "
                         "Find Peaks), then submit.");
        return 0;
    }
    if (peaks.empty()) {
        ui::messagePopup("Search Submission",
                         "The last peak search found no peaks, so there is nothing to search: find the "
                         "peaks again (Analyze ▸ Find Peaks, with a lower threshold or a wider m/z range), "
                         "then submit.");
        return 0;
    }
    // An empty inbox prompts for a folder. Cancelling aborts the run, and a chosen folder is shown
    // and saved for later runs.
    std::string inbox = ui::ctrlString(panel, MASCOT_INBOX);
    if (inbox.empty()) {
        if (ui::directorySelectPopup("Select the Search Server's Inbox Folder", "", inbox) != 1)
            return 0;
        ui::setCtrlVal(panel, MASCOT_INBOX, inbox);
        showFailure(WriteSearchInbox(SearchInboxSettingPath(), inbox));
    }
    WriteResult r;
    {
        // The wait cursor is scoped to the submission so that it ends before any popup appears.
        ui::WaitCursor wait;
        r = SubmitSearch(workingFolder(), inbox, search, peaks);
    }
    if (!r.ok()) {
        showFailure(r);
        return 0;
    }
    // For example, 12 peaks from a closed list read "12 peaks of the last peak search, whose
    // "Peaks Found" list was closed".
    std::string what = std::to_string(peaks.size()) + " peaks";
    if (found.closed)
        what += " of the last peak search, whose \"Peaks Found\" list was closed";
    const std::string sent = text::joinPath(inbox, kSearchRequestName);
    // The copy in the working folder is mentioned only when the inbox is not that same folder.
    ui::messagePopup("Search Submission",
                     sameFolder(inbox, workingFolder())
                         ? "The search request (" + what + ") was put into the inbox as " + sent + "."
                         : "The search request (" + what + ") was put into the inbox as " + sent +
                               "; a copy is kept as " + text::joinPath(workingFolder(), kSearchRequestName) +
                               ".");
    return 0;
}

int MascotInboxCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string inbox = ui::ctrlString(panel, MASCOT_INBOX);
    // Both editing the text and browsing save the setting; a cancelled browse saves nothing.
    if (control == MASCOT_INBOX_BROWSE) {
        if (ui::directorySelectPopup("Select the Search Server's Inbox Folder", inbox, inbox) != 1)
            return 0;
        ui::setCtrlVal(panel, MASCOT_INBOX, inbox);
    }
    showFailure(WriteSearchInbox(SearchInboxSettingPath(), inbox));
    return 0;
}

int MascotPanelCallback(int panel, int event, void*, int, int) {
    // Closing only hides the panel, so MascotPanelHandle stays valid for the next
    // ShowSearchSubmission.
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

void ShowSearchSubmission() {
    if (!ui::isValidPanel(MascotPanelHandle))
        return;
    // Reloading on each show picks up changes made to the ini while the panel was hidden.
    initializeMascot();
    ui::displayPanel(MascotPanelHandle);
}
