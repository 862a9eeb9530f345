// Run > Search Submission...: the panel shown with its profile list prepared, a submission that
// lands in the inbox folder byte for byte, the refusal of missing fields, and the profile
// operations keeping the list and "Mascot.ini" in step.
#include "../shell/shell_fixture.h"

#include "analysis/gui/tools/mascot_panel.h"
#include "analysis/gui/workbench/peak_list_commands.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/mascot/mascot.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/peaklist.h"
#include "analysis/panels/vuvarazi/peaklist2.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/tools/search/mascot_search_file.h"
#include "support/file_bytes.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Drives the search submission panel. Its Run button writes a sendmascot.txt request into a chosen
// inbox folder and keeps a copy in the working folder, and it refuses when required fields are
// missing. Its profile buttons store, add, load and remove profile files listed in Mascot.ini. The
// fixture moves the working folder and XDG_CONFIG_HOME into the test folder, so all files and
// settings land there, and TearDown restores both. fill() sets every required field, peakList()
// builds the two hidden list panels a peak search leaves, and m() and press() reach the panel's
// controls.
class SearchSubmission : public StartedWorkbench {
protected:
    // Captured when the fixture is constructed, before SetUp moves into the test folder.
    fs::path oldCwd = fs::current_path();
    // An unset variable is saved as an empty string.
    std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    fs::path inbox;

    void SetUp() override {
        StartedWorkbench::SetUp();
        agree();
        // Clears the rows kept from a closed Peaks Found list, so no earlier search is sent.
        ClosedPeakListRows.reset();
        fs::current_path(dir.path());
        // The program's settings, the remembered inbox folder among them, go under dir/config
        // instead of the user's folder.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        inbox = dir / "inbox";
        fs::create_directories(inbox);
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        // The list panels exist only if peakList() loaded them; a handle of 0 or below is left
        // alone.
        for (int* h : {&PeaklistPanelHandle, &Peaklist2PanelHandle})
            if (*h > 0) {
                ui::discardPanel(*h);
                *h = -1;
            }
        if (MascotPanelHandle > 0)
            ui::hidePanel(MascotPanelHandle);
        StartedWorkbench::TearDown();
    }
    int m() const { return MascotPanelHandle; }
    void press(int control) { ui::callCtrlCallback(m(), control, ui::EVENT_COMMIT); }
    void fill() {
        ui::setCtrlVal(m(), MASCOT_NAME, std::string("Ada"));
        ui::setCtrlVal(m(), MASCOT_EMAIL, std::string("ada@example.org"));
        ui::setCtrlVal(m(), MASCOT_SEARCH_TITLE, std::string("digest"));
        // Item 7 is labelled "Carbamidomethyl (C)", as a later test checks; item 24 fills the
        // required variable-modification list.
        ui::checkListItem(m(), MASCOT_FIXED_MOD, MascotModificationItem(7), true);
        ui::checkListItem(m(), MASCOT_VARIABLE_MOD, MascotModificationItem(24), true);
        ui::setCtrlVal(m(), MASCOT_PRECURSOR, 722.325);
        // Charge index 3 comes out as CHARGE=2+ in the request, and precursor 722.325 as
        // PEPMASS=722.325000.
        ui::setCtrlIndex(m(), MASCOT_PEPTIDE_CHARGE, 3);
    }
    // A peak list of two rows, as a peak search leaves it in the hidden lists.
    void peakList() {
        PeaklistPanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST);
        Peaklist2PanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST2);
        const std::pair<const char*, const char*> rows[] = {{"500.27283", "1234.6"}, {"1001.5", "17"}};
        for (const auto& [mz, abundance] : rows) {
            // Each row needs an entry in all three lists: a placeholder in the number list, and
            // the m/z and abundance as text. -1 places each entry after the last, keeping the row
            // order seen in the request.
            ui::insertListItem(Peaklist2PanelHandle, PEAKLIST2_NUMBER, -1, "row", 0.0);
            ui::insertListItem(PeaklistPanelHandle, PEAKLIST_MZ, -1, mz, 0.0);
            ui::insertListItem(PeaklistPanelHandle, PEAKLIST_SCALED_ABUNDANCE, -1, abundance, 0.0);
        }
    }
    // Labels of the profile ring in order; they are the profile file names without folder or .pfl.
    std::vector<std::string> profileLabels() {
        int n = 0;
        ui::getNumListItems(m(), MASCOT_PROFILE, n);
        std::vector<std::string> out(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            ui::getLabelFromIndex(m(), MASCOT_PROFILE, i, out[static_cast<std::size_t>(i)]);
        return out;
    }
};

TEST_F(SearchSubmission, MenuShowsThePanelAndCreatesTheProfileList) {
    ASSERT_GT(m(), 0);
    menu(PARENTMENU_RUN_SEARCH);
    EXPECT_EQ(intPanelAttr(m(), ui::Attr::Visible), 1);
    // Opening the panel writes the profile list file with its header and a count of 0, each line
    // ended by CRLF.
    EXPECT_EQ(
        testsupport::fileBytes(dir / "Mascot.ini"),
        "[DO NOT attempt to change this file manually. Changes made here could result error(s) in QUARN "
        "Analysis.]\r\nNUMFILE=0\r\n");
}

TEST_F(SearchSubmission, SubmittedRequestAppearsInTheInboxAndTheFolderIsRemembered) {
    menu(PARENTMENU_RUN_SEARCH);
    fill();
    peakList();
    // MASCOT_INBOX is empty after fill(), so Run asks for a folder and takes this answer.
    popups->directoryAnswers = {inbox.string()};
    press(MASCOT_RUN);
    const std::string request = testsupport::fileBytes(inbox / "sendmascot.txt");
    // The peak rows are reformatted on the way out: m/z to four decimals and abundance rounded to
    // a whole number, so 500.27283 becomes 500.2728 and 1234.6 becomes 1235.
    EXPECT_NE(request.find("CHARGE=2+\r\n\r\nBEGIN IONS\r\nTITLE=Peak 1\r\nPEPMASS=722.325000\r\n"
                           "500.2728 1235\r\n1001.5000 17\r\nEND IONS\r\n"),
              std::string::npos)
        << request;
    // The copy in the working folder, dir, matches the inbox request byte for byte.
    EXPECT_EQ(testsupport::fileBytes(dir / "sendmascot.txt"), request);
    // The user is told where the request went.
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].text, "The search request (2 peaks) was put into the inbox as " +
                                                     (inbox / "sendmascot.txt").string() +
                                                     "; a copy is kept as " +
                                                     (fs::current_path() / "sendmascot.txt").string() + ".");
    for (const auto& e : fs::directory_iterator(inbox)) // nothing but the request
        EXPECT_EQ(e.path().filename(), "sendmascot.txt");

    // The inbox folder is a setting: the next session finds it without asking.
    ui::setCtrlVal(m(), MASCOT_INBOX, std::string());
    // The field was just cleared, so the folder that reappears must come from the saved setting.
    initializeMascot();
    std::string kept;
    ui::getCtrlString(m(), MASCOT_INBOX, kept);
    EXPECT_EQ(kept, inbox.string());
}

TEST_F(SearchSubmission, MissingFieldsAreListedAndNothingIsWritten) {
    menu(PARENTMENU_RUN_SEARCH);
    fill();
    // Unchecking the only variable modification leaves that list empty, which counts as a missing
    // field.
    ui::checkListItem(m(), MASCOT_VARIABLE_MOD, MascotModificationItem(24), false);
    ui::setCtrlVal(m(), MASCOT_INBOX, inbox.string());
    press(MASCOT_RUN);
    EXPECT_TRUE(
        popups->shown("Missing Fields",
                      "The following required fields are missing:\n          - Variable Modifications\n"));
    // A refused request leaves no file in either place.
    EXPECT_FALSE(fs::exists(inbox / "sendmascot.txt"));
    EXPECT_FALSE(fs::exists(dir / "sendmascot.txt"));
}

TEST_F(SearchSubmission, NoPeakListIsRefusedAndNoneIsAChoiceOfModification) {
    menu(PARENTMENU_RUN_SEARCH);
    fill();
    ui::setCtrlVal(m(), MASCOT_INBOX, inbox.string());
    press(MASCOT_RUN); // no peak search made yet
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "Search Submission");
    EXPECT_FALSE(fs::exists(inbox / "sendmascot.txt"));
    EXPECT_FALSE(fs::exists(dir / "sendmascot.txt"));

    // A search without variable modifications says so with "none", the first item of the list
    // (seen without scrolling): accepted, and the request holds no IT_MODS line.
    peakList();
    ui::checkListItem(m(), MASCOT_VARIABLE_MOD, MascotModificationItem(24), false);
    std::string label;
    for (int list : {MASCOT_FIXED_MOD, MASCOT_VARIABLE_MOD}) {
        ui::getLabelFromIndex(m(), list, 0, label);
        EXPECT_EQ(label, "none");
        // Index 0 reads "none" in both lists, and item 7 has the same label in both lists.
        ui::getLabelFromIndex(m(), list, MascotModificationItem(7), label);
        EXPECT_EQ(label, "Carbamidomethyl (C)");
    }
    // Checking "none" alone satisfies the variable-modification field; the fixed modification
    // still appears as MODS.
    ui::checkListItem(m(), MASCOT_VARIABLE_MOD, kMascotNoneItem, true);
    press(MASCOT_RUN);
    const std::string request = testsupport::fileBytes(inbox / "sendmascot.txt");
    EXPECT_NE(request.find("MODS=Carbamidomethyl (C)\r\n"), std::string::npos) << request;
    EXPECT_EQ(request.find("IT_MODS="), std::string::npos) << request;
    EXPECT_EQ(request.find("none"), std::string::npos) << request;
}

// "Peaks Found" closed after the search: the request carries the last search's peaks and the
// message says whose they are; a search that found nothing is named as such. An inbox that is
// the working folder holds the one request, and the message names it once.
TEST_F(SearchSubmission, TheLastSearchIsSentAfterItsListWasClosed) {
    menu(PARENTMENU_RUN_SEARCH);
    fill();
    peakList();
    // Closing the Peaks Found panel through its callback sets its handle to 0, while the rows of
    // that search stay available for Run.
    PeakList2Callback(Peaklist2PanelHandle, PEAKLIST2_CLOSE, ui::EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_EQ(Peaklist2PanelHandle, 0);
    ui::setCtrlVal(m(), MASCOT_INBOX, inbox.string());
    press(MASCOT_RUN);
    EXPECT_NE(testsupport::fileBytes(inbox / "sendmascot.txt").find("500.2728 1235\r\n1001.5000 17\r\n"),
              std::string::npos);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].text,
              "The search request (2 peaks of the last peak search, whose \"Peaks Found\" list was closed) "
              "was put into the inbox as " +
                  (inbox / "sendmascot.txt").string() + "; a copy is kept as " +
                  (fs::current_path() / "sendmascot.txt").string() + ".");

    // With the inbox set to the working folder, the request and its copy are one file, so the
    // message gives one path.
    ui::setCtrlVal(m(), MASCOT_INBOX, fs::current_path().string());
    press(MASCOT_RUN);
    ASSERT_EQ(popups->ofKind("message").size(), 2u);
    EXPECT_EQ(popups->ofKind("message")[1].text,
              "The search request (2 peaks of the last peak search, whose \"Peaks Found\" list was closed) "
              "was put into the inbox as " +
                  (fs::current_path() / "sendmascot.txt").string() + ".");

    // A search that found no peaks leaves empty lists.
    PeaklistPanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST);
    Peaklist2PanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST2);
    // The earlier request is removed so the existence check below tests only this run.
    fs::remove(inbox / "sendmascot.txt");
    ui::setCtrlVal(m(), MASCOT_INBOX, inbox.string());
    press(MASCOT_RUN);
    ASSERT_EQ(popups->ofKind("message").size(), 3u);
    EXPECT_EQ(popups->ofKind("message")[2].text.rfind("The last peak search found no peaks", 0), 0u);
    EXPECT_FALSE(fs::exists(inbox / "sendmascot.txt"));
}

TEST_F(SearchSubmission, AnInboxThatIsNotAFolderIsReported) {
    menu(PARENTMENU_RUN_SEARCH);
    fill();
    // A path that doesn't exist is refused before anything is written, the working-folder copy
    // included.
    ui::setCtrlVal(m(), MASCOT_INBOX, (dir / "no-such-folder").string());
    press(MASCOT_RUN);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "Search Submission");
    EXPECT_FALSE(fs::exists(dir / "sendmascot.txt"));
}

TEST_F(SearchSubmission, ProfilesStoreLoadAddAndRemoveKeepTheListInStep) {
    menu(PARENTMENU_RUN_SEARCH);
    fill();
    const std::string a = (dir / "alpha.pfl").string(), b = (dir / "beta.pfl").string();
    // Three save dialogs, answered in order: alpha as new, beta as new, then alpha again as
    // existing.
    popups->fileAnswers = {{ui::FILE_NEW, a}, {ui::FILE_NEW, b}, {ui::FILE_EXISTING, a}};
    press(MASCOT_STORE);
    ui::setCtrlVal(m(), MASCOT_SEARCH_TITLE, std::string("second"));
    press(MASCOT_STORE);
    press(MASCOT_STORE); // rewrites alpha, the list stays
    EXPECT_EQ(profileLabels(), (std::vector<std::string>{"alpha", "beta"}));
    // The rewritten alpha has the new title, "second", saved under the COM key.
    EXPECT_NE(testsupport::fileBytes(a).find("COM=second\r\n"), std::string::npos);

    // Adding a profile that is already listed leaves the list unchanged.
    popups->fileAnswers = {{ui::FILE_EXISTING, b}}; // already listed
    press(MASCOT_ADD);
    EXPECT_EQ(profileLabels(), (std::vector<std::string>{"alpha", "beta"}));

    // After the controls are reset, loading beta must bring back its title and its charge index.
    resetCtrl();
    ui::setCtrlIndex(m(), MASCOT_PROFILE, 1);
    press(MASCOT_LOAD);
    std::string title;
    ui::getCtrlString(m(), MASCOT_SEARCH_TITLE, title);
    EXPECT_EQ(title, "second");
    EXPECT_EQ(ui::ctrlIndex(m(), MASCOT_PEPTIDE_CHARGE), 3);

    ui::setCtrlIndex(m(), MASCOT_PROFILE, 0);
    popups->confirmAnswers = {true};
    // Remove asks first. Confirming drops alpha from the ring and rewrites the list file with a
    // count of 1 and beta as FILE1.
    press(MASCOT_REMOVE);
    EXPECT_EQ(popups->ofKind("confirm").at(0).text,
              "Are you sure you want to delete \"alpha\" from the Profiles list?");
    EXPECT_EQ(profileLabels(), (std::vector<std::string>{"beta"}));
    EXPECT_NE(testsupport::fileBytes(dir / "Mascot.ini").find("NUMFILE=1\r\nFILE1=" + b + "\r\n"),
              std::string::npos);

    // A listed profile deleted behind the program's back is reported and dropped, not a crash.
    fs::remove(b);
    // Reading the list file again finds beta gone: one message, an empty ring, and a count of 0
    // written back.
    readMascotINI();
    EXPECT_TRUE(profileLabels().empty());
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_NE(testsupport::fileBytes(dir / "Mascot.ini").find("NUMFILE=0\r\n"), std::string::npos);
}

TEST_F(SearchSubmission, MassKindsActAsAPair) {
    menu(PARENTMENU_RUN_SEARCH);
    // Pressing one mass kind clears the other, so exactly one is set after each press.
    press(MASCOT_AVERAGE);
    EXPECT_EQ(ui::ctrlInt(m(), MASCOT_MONOISO), 0);
    EXPECT_EQ(ui::ctrlInt(m(), MASCOT_AVERAGE), 1);
    press(MASCOT_MONOISO);
    EXPECT_EQ(ui::ctrlInt(m(), MASCOT_MONOISO), 1);
    EXPECT_EQ(ui::ctrlInt(m(), MASCOT_AVERAGE), 0);
}

} // namespace
