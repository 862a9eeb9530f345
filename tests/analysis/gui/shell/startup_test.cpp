// Start-up as a new user meets it: the settings files made, the main window dimmed behind the
// consent panel until its timer allows Agree, Exit ending the program, and the menu as offered.
#include "shell_fixture.h"

#include "analysis/gui/shell/menu_commands.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/preftab.h"
#include "analysis/panels/vuvarazi/zip.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/settings/preferences.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"

#include <QMdiArea>
#include <QWidget>

#include <filesystem>

namespace {

using Startup = StartedWorkbench;

// In an empty folder, start-up writes default.txt, preference.ini and a quarn.ini with no recent
// files. Preferences point at default.txt with auto-load on, and the recent-files menu stays
// empty.
TEST_F(Startup, NewUserGetsDefaultSettingsFiles) {
    EXPECT_TRUE(std::filesystem::exists(dir / "default.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "preference.ini"));
    std::ifstream recent(dir / "quarn.ini");
    std::string first;
    std::getline(recent, first);
    EXPECT_EQ(first, "NUMFILE=0");
    EXPECT_EQ(preferences.AutoLoadFlag, 1);
    EXPECT_EQ(preferences.PreferenceFilePath, (dir / "default.txt").string());
    EXPECT_EQ(RecentMenuItemCount, 0);
    EXPECT_EQ(RecentSeparatorId, 0);
    EXPECT_TRUE(popups->ofKind("message").empty());
}

TEST_F(Startup, ConsentPanelHoldsTheMainWindowUntilAgreed) {
    // Before agreement, the consent panel is visible, the title panel hidden, and the main window
    // and each top-level menu dimmed.
    EXPECT_EQ(intPanelAttr(CopyrightPanelHandle, ui::Attr::Visible), 1);
    EXPECT_EQ(intPanelAttr(TitlePanelHandle, ui::Attr::Visible), 0);
    EXPECT_EQ(intPanelAttr(ParentPanelHandle, ui::Attr::Dimmed), 1);
    for (int m : {PARENTMENU_FILE, PARENTMENU_PLOT, PARENTMENU_VIEW, PARENTMENU_PROCESS, PARENTMENU_ANALYZE,
                  PARENTMENU_RUN, PARENTMENU_CALSTDDEV, PARENTMENU_HELP})
        EXPECT_EQ(menuDimmed(m), 1) << m;
    EXPECT_EQ(intCtrlAttr(CopyrightPanelHandle, COPYRIGHT_AGREE, ui::Attr::Dimmed), 1);

    // One timer tick is enough to make Agree usable.
    ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_TIMER, ui::EVENT_TIMER_TICK);
    EXPECT_EQ(intCtrlAttr(CopyrightPanelHandle, COPYRIGHT_AGREE, ui::Attr::Dimmed), 0);
    // Committing Agree hides the consent panel and undims the main window. Menu items then follow
    // their own availability.
    ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_AGREE, ui::EVENT_COMMIT);
    EXPECT_EQ(intPanelAttr(CopyrightPanelHandle, ui::Attr::Visible), 0);
    EXPECT_EQ(intPanelAttr(ParentPanelHandle, ui::Attr::Dimmed), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_BATCH_PETRO), 1) << "commands not yet available stay dimmed";
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_BATCH_PETRO), 1);
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_LOAD_SEQ), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_ANALYZE_CHARGE), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_BATCH_XMASS), 0);
    // The batch submenu stays available because Cross Mass in it is available, even though Petro
    // is dimmed.
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_BATCH), 0) << "a submenu with one available command";
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_SAVE), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_PLOT), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_ADDSPECT), 0);
}

// The consent panel and the other panels are tool windows of the main window: the main window
// never buries them; the consent panel stays usable over the dimmed main window; a panel opened
// at the place of one already open opens beside it; the JPEG switch has a strip above the plot
// windows.
TEST_F(Startup, PanelsStayAboveTheMainWindowAndOpenInSight) {
    // These are the Qt widgets behind the panel handles, used to check parenting and geometry.
    QWidget* main = ui::detail::panelWidget(ParentPanelHandle);
    QWidget* consent = ui::detail::panelWidget(CopyrightPanelHandle);
    ASSERT_TRUE(main && consent);
    // As a Qt::Tool child of the main window, the consent panel stays above it.
    EXPECT_EQ(consent->parentWidget(), main);
    EXPECT_EQ(consent->windowType(), Qt::Tool);
    EXPECT_TRUE(consent->isEnabled()) << "dimming the main window leaves its tool windows usable";
    agree();

    // Two panels of the same kind would otherwise open at the same place. The second must not
    // overlap the first.
    const int a = ui::loadPanel(0, kVuvaraziUir, ZIP);
    const int b = ui::loadPanel(0, kVuvaraziUir, ZIP);
    ui::displayPanel(a);
    ui::displayPanel(b);
    QWidget* wa = ui::detail::panelWidget(a);
    QWidget* wb = ui::detail::panelWidget(b);
    EXPECT_EQ(wa->parentWidget(), main);
    EXPECT_EQ(wa->windowType(), Qt::Tool);
    EXPECT_FALSE(wb->geometry().intersects(wa->geometry())) << "the second covers the first";
    ui::discardPanel(a);
    ui::discardPanel(b);

    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    // The MDI area holding the plot windows must start at or below the bottom of the JPEG control.
    EXPECT_GE(area->geometry().top(),
              ui::detail::controlWidget(ParentPanelHandle, PARENT_JPEG)->geometry().bottom());
}

TEST_F(Startup, ExitOnTheConsentPanelEndsTheProgram) {
    ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_EXIT, ui::EVENT_COMMIT);
    // After Exit, the next loop run returns -2 at once, not the -1 that an unusable temp folder
    // gives.
    EXPECT_EQ(ui::runUserInterface(), -2);
}

TEST_F(Startup, PreferenceDialogShowsThreePagesAndTheMenuOffersNoRemovedCommands) {
    int pages = 0;
    // The preference dialog's tab control is checked to have exactly three pages.
    ui::getNumTabPages(PreftabPanelHandle, PREFTAB_TAB, pages);
    EXPECT_EQ(pages, 3);
    // "Petro Files" stays in the batch submenu, dimmed: its panel does nothing yet.
    EXPECT_TRUE(ui::menuItemExists(ParentMenuBarHandle, PARENTMENU_FILE_BATCH_PETRO));
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_BATCH_PETRO), 1);
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_BATCH_QUARN), 0);
    // The phasing entries stay and work.
    for (int item : {PARENTMENU_FILE_PHASE, PARENTMENU_FILE_PHASE_SINGLE, PARENTMENU_FILE_PHASEBRUKER,
                     PARENTMENU_VIEW_PHASE}) {
        EXPECT_TRUE(ui::menuItemExists(ParentMenuBarHandle, item)) << item;
        EXPECT_EQ(menuDimmed(item), 0) << item;
    }
    EXPECT_EQ(menuDimmed(PARENTMENU_RUN_TTB), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_RUN_SEARCH), 0);
    // The Run menu offers the unattended daemon.
    EXPECT_TRUE(ui::menuItemExists(ParentMenuBarHandle, PARENTMENU_RUN_PETRODAE_2));
    EXPECT_EQ(menuDimmed(PARENTMENU_RUN_PETRODAE_2), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_FILE_OPEN_QUARN), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_ANALYZE_PEAKS), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_ANALYZE_THRASH), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_VIEW_PHASE), 0);
    EXPECT_EQ(menuDimmed(PARENTMENU_PROCESS_QUICKPHASE), 0);
}

TEST_F(Startup, UnusableTempFolderEndsTheProgramAtOnce) {
    // The site file is rewritten with a temp folder that does not exist, and Initialize runs
    // again.
    std::ofstream(dir / "vuvarazi.ini") << "TEMP=" << (dir / "missing").string() << "\n";
    Initialize();
    // The one confirm gets no scripted yes, so the folder is not made and the loop returns -1.
    EXPECT_EQ(popups->ofKind("confirm").size(), 1u);
    EXPECT_EQ(ui::runUserInterface(), -1);
}

TEST_F(Startup, UnknownAndUnavailableItemsDoNothing) {
    agree();
    // Unknown item numbers and the dimmed Petro command all pass through the callback without a
    // single popup.
    for (int item : std::initializer_list<int>{0, 4, 100, 1000, PARENTMENU_FILE_BATCH_PETRO})
        menu(item);
    EXPECT_TRUE(popups->records.empty());
    // Choosing Petro leaves it marked pending. Close was never chosen here, so it is not pending.
    EXPECT_TRUE(IsMenuCommandPending(PARENTMENU_FILE_BATCH_PETRO));
    EXPECT_FALSE(IsMenuCommandPending(PARENTMENU_FILE_CLOSE));
}

} // namespace

// The plot program is a shell script that touches a marker file. The first Print has no scripted
// yes and starts nothing; the second does. The program runs apart from the test, so the test polls
// for the marker up to 200 times at 0.05 s, about 10 s.
TEST_F(Startup, ExportToTracepadAsksThenStartsThePlotProgram) {
    agree();
    const std::filesystem::path marker = dir / "started";
    std::ofstream(dir / "plot-program") << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    // owner_all gives the owner execute permission, so the script can be started directly.
    std::filesystem::permissions(dir / "plot-program", std::filesystem::perms::owner_all);
    preferences.PlotProgramPath = (dir / "plot-program").string();
    menu(PARENTMENU_FILE_PRINT); // No: nothing starts
    popups->confirmAnswers.push_back(true);
    menu(PARENTMENU_FILE_PRINT);
    ASSERT_EQ(popups->ofKind("confirm").size(), 2u);
    EXPECT_EQ(popups->ofKind("confirm")[0].title, "Print");
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
        ui::delay(0.05);
    EXPECT_TRUE(std::filesystem::exists(marker));
}
