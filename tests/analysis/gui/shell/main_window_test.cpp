// The main window: its menu bar numbering, the commands start-up removes, the quit question,
// the corner texts on resize, and File > Exit ending the event loop.
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/gui/shell/menu_callback.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

// Collects the bar's items into a map keyed by id. The map sorts by id, so rbegin() gives the
// highest id; if an id appeared twice, the later label would replace the earlier one.
std::map<int, std::string> labelsById(int menuBar) {
    std::map<int, std::string> out;
    for (const auto& [id, label] : ui::menuItems(menuBar))
        out[id] = label;
    return out;
}

// Runs the event loop with `action` as its first event and returns the loop's exit code. The
// guard against a loop that never ends starts once the action has run: work done inside the
// action, however slow, never lets the guard overwrite the exit the action asked for.
int runLoopWith(std::function<void()> action) {
    QTimer guard;
    guard.setSingleShot(true);
    // -99 marks a loop that the guard had to end, so a hang fails the test's expected exit code
    // instead of blocking it.
    QObject::connect(&guard, &QTimer::timeout, [] { ui::quitUserInterface(-99); });
    QTimer start;
    start.setSingleShot(true);
    // The lambda captures the guard by reference; both timers live on this stack frame until
    // runUserInterface returns.
    QObject::connect(&start, &QTimer::timeout, [&] {
        action();
        guard.start(60000);
    });
    // A zero-interval single shot fires only once the loop is running, so the action and any quit
    // it asks for act on a live loop.
    start.start(0);
    return ui::runUserInterface();
}

TEST(ParentMenu, ItemsAreNumberedDepthFirstWithTheirLabels) {
    const int bar = ui::loadMenuBar(0, kVuvaraziUir, PARENTMENU);
    ASSERT_GT(bar, 0);
    const auto labels = labelsById(bar);
    const std::pair<int, const char*> expected[] = {
        {PARENTMENU_FILE, "__File"},
        {PARENTMENU_FILE_OPEN, "__Open"},
        {PARENTMENU_FILE_OPEN_QUARN, "__Vantorix File..."},
        {PARENTMENU_FILE_OPEN_STANDING, "Standing TOF data"},
        {PARENTMENU_FILE_PHASE, "Phase Vantorix Data"},
        {PARENTMENU_FILE_PHASE_SINGLE_2, "Single with Dispersion"},
        {PARENTMENU_FILE_PHASEBRUKER_QUARN, "Vantorix format"},
        {PARENTMENU_FILE_BATCH_HD, "__HD Files"},
        {PARENTMENU_FILE_BATCH_WOX, "Wox Special"},
        {PARENTMENU_FILE_ZIP_ZIPUPQUARN, "Zip Up Vantorix Files..."},
        {PARENTMENU_FILE_ADDSPECT_WOX, "Wox File converted to binary"},
        {PARENTMENU_FILE_SAVE_CSV, " .CSV File"},
        {PARENTMENU_FILE_SAVE_PREPHASED, "Vantorix Frequency Data"},
        {PARENTMENU_FILE_LOAD_SEQ, "Load Sequence..."},
        {PARENTMENU_FILE_CHANGECAL_ODYSSEY, "__Odyssey File..."},
        {PARENTMENU_FILE_SAVEASWAVEFILE, "Save __As Wav File..."},
        {PARENTMENU_FILE_CLOSE, "Close"},
        {PARENTMENU_FILE_PRINT, "Export to Tracepad"},
        {PARENTMENU_FILE_PREFERENCE, "Preference..."},
        {PARENTMENU_FILE_EXIT, "E__xit"},
        {PARENTMENU_PLOT, "__Plot"},
        {PARENTMENU_VIEW_PHASE, "Phase Panel"},
        {PARENTMENU_PROCESS_GO, "Process"},
        {PARENTMENU_ANALYZE, "Anal__yze"},
        {PARENTMENU_ANALYZE_RECALIBRATE, "Recalibrate Open Spectrum"},
        {PARENTMENU_RUN_PETRODAE_2, "Petro Daemon"},
        {PARENTMENU_RUN_TTB, "TTB"},
        {PARENTMENU_RUN_SEARCH, "Search Submission..."},
        {PARENTMENU_CALSTDDEV, "__Calc Std Dev"},
        {PARENTMENU_HELP_ABOUT, "__About..."},
        {PARENTMENU_HELP_PRINTSAVE, "Save panels as BMP"},
    };
    // SCOPED_TRACE labels a failure with its id, and the ASSERT stops at the first id missing from
    // the bar instead of calling at() on it.
    for (const auto& [id, label] : expected) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(labels.count(id));
        EXPECT_EQ(labels.at(id), label);
    }
    // The constants themselves are the numbers of the resource.
    EXPECT_EQ(PARENTMENU_FILE_OPEN_QUARN, 5);
    EXPECT_EQ(PARENTMENU_FILE_ZIP_ZIPUPQUARN, 36);
    EXPECT_EQ(PARENTMENU_FILE_EXIT, 68);
    EXPECT_EQ(PARENTMENU_PROCESS_QUICKPHASE, 78);
    EXPECT_EQ(PARENTMENU_RUN_TTB, 93);
    EXPECT_EQ(PARENTMENU_HELP_ABOUT, 98);
    // Ids 61, 63, 65 and 67 are separators and carry empty labels.
    for (int sep : {61, 63, 65, 67})
        EXPECT_EQ(labels.at(sep), "") << sep;
    // PARENTMENU_HELP_PRINTSAVE is the highest id in the resource, so any larger id in the bar was
    // added at run time; OpenClose::fileMenuLabels filters on this.
    EXPECT_EQ(labels.rbegin()->first, PARENTMENU_HELP_PRINTSAVE);
    ui::discardMenuBar(bar);
}

TEST(ParentWindow, LoadPreparesControlsAndRemovesUnofferedCommands) {
    ui::ScopedScriptedResponder popups;
    const int panel = LoadMainWindow();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(ParentPanelHandle, panel);
    ui::Value title;
    ui::getPanelAttr(panel, ui::Attr::Title, title);
    EXPECT_EQ(std::get<std::string>(title), "Vantorix Analysis");

    EXPECT_EQ(intCtrlAttr(panel, PARENT_PETRO, ui::Attr::Visible), 0);
    EXPECT_EQ(intCtrlAttr(panel, PARENT_PETRO, ui::Attr::Indicator), 1);
    EXPECT_EQ(intCtrlAttr(panel, PARENT_PTEXT, ui::Attr::Visible), 0);
    EXPECT_EQ(intCtrlAttr(panel, PARENT_NPTEXT, ui::Attr::Visible), 1);
    // This loop assumes the control ids from PARENT_PETRO to PARENT_JPEG are contiguous; each one
    // must sit at top 0, left 0 after loading.
    for (int c = PARENT_PETRO; c <= PARENT_JPEG; ++c) {
        EXPECT_EQ(intCtrlAttr(panel, c, ui::Attr::Top), 0) << c;
        EXPECT_EQ(intCtrlAttr(panel, c, ui::Attr::Left), 0) << c;
    }

    // LoadMainWindow is expected to have set the global menu-bar handle along with
    // ParentPanelHandle.
    const int bar = ParentMenuBarHandle;
    ASSERT_GT(bar, 0);
    // "Petro Files" (30) stays in the batch submenu.
    EXPECT_TRUE(ui::menuItemExists(bar, PARENTMENU_FILE_BATCH_PETRO));
    // The phasing submenus stay: their loaders are built.
    for (int kept : {15, 16, 17, 18, 19, 20, 21, 22, 23})
        EXPECT_TRUE(ui::menuItemExists(bar, kept)) << kept;
    // The Run menu stays: its tools are reachable (or dimmed until built).
    for (int kept : {89, 90, 91, 92, 93, 94})
        EXPECT_TRUE(ui::menuItemExists(bar, kept)) << kept;
    const auto labels = labelsById(bar);
    EXPECT_EQ(labels.at(PARENTMENU_FILE_EXIT), "E__xit");
    EXPECT_EQ(labels.at(PARENTMENU_FILE_BATCH_WOXCONVERT), "__Wox Converted Files");
    EXPECT_EQ(labels.at(PARENTMENU_CALSTDDEV), "__Calc Std Dev");
    EXPECT_EQ(labels.at(PARENTMENU_HELP_PRINTSAVE), "Save panels as BMP");
    ui::discardPanel(panel);
}

TEST(ParentWindow, ResizeKeepsTheCornerTexts) {
    ui::ScopedScriptedResponder popups;
    const int panel = LoadMainWindow();
    ASSERT_GT(panel, 0);
    ui::setPanelAttr(panel, ui::Attr::Width, 640);
    ui::setPanelAttr(panel, ui::Attr::Height, 480);
    // The size event is sent by hand right after the new size is set. For a 640 by 480 panel,
    // PARENT_PTEXT then sits at left 620 and PARENT_NPTEXT at left 625, with its top at 480 minus
    // kCornerMarkRise.
    ui::callPanelCallback(panel, ui::EVENT_PANEL_SIZE);
    EXPECT_EQ(intCtrlAttr(panel, PARENT_PTEXT, ui::Attr::Left), 620);
    EXPECT_EQ(intCtrlAttr(panel, PARENT_NPTEXT, ui::Attr::Left), 625);
    EXPECT_EQ(intCtrlAttr(panel, PARENT_NPTEXT, ui::Attr::Top), 480 - kCornerMarkRise)
        << "whole above the edge";
    // Only the return values are checked: 1 for lost focus and for event 33, and 0 for got focus.
    EXPECT_EQ(ui::callPanelCallback(panel, ui::EVENT_LOST_FOCUS), 1);
    EXPECT_EQ(ui::callPanelCallback(panel, ui::EVENT_RUNTIME_33), 1);
    EXPECT_EQ(ui::callPanelCallback(panel, ui::EVENT_GOT_FOCUS), 0);
    ui::discardPanel(panel);
}

TEST(ParentWindow, CloseAsksAndOnlyYesEndsTheLoopWithZero) {
    ui::ScopedScriptedResponder popups;
    const int panel = LoadMainWindow();
    ASSERT_GT(panel, 0);
    // The first close is answered "no". The loop must keep running, and the test's own 20 ms timer
    // then ends it with 7, leaving the panel valid.
    popups->confirmAnswers = {false};
    EXPECT_EQ(runLoopWith([panel] {
                  ui::callPanelCallback(panel, ui::EVENT_CLOSE);
                  QTimer::singleShot(20, [] { ui::quitUserInterface(7); });
              }),
              7);
    EXPECT_TRUE(ui::isValidPanel(panel));
    // The second close is answered "yes" and must end the loop with exit code 0 without any other
    // timer.
    popups->confirmAnswers = {true};
    EXPECT_EQ(runLoopWith([panel] { ui::callPanelCallback(panel, ui::EVENT_CLOSE); }), 0);
    const auto asked = popups->ofKind("confirm");
    // Exactly one confirm question is asked for each close event.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Quit Quarn Analysis");
    EXPECT_EQ(asked[0].text, "Are you sure you want to quit Quarn Analysis?");
    ui::discardPanel(panel);
}

TEST(MenuCallback, ExitEndsTheLoopWithZeroAndUnknownItemsDoNothing) {
    ui::ScopedScriptedResponder popups;
    // None of these ids is a command, so the loop runs until the test's timer ends it with 5.
    EXPECT_EQ(runLoopWith([] {
                  for (int id : {0, 1, 4, 100, 500})
                      MenuCallback(1, id, nullptr, 0);
                  QTimer::singleShot(20, [] { ui::quitUserInterface(5); });
              }),
              5);
    EXPECT_EQ(runLoopWith([] { MenuCallback(1, PARENTMENU_FILE_EXIT, nullptr, 0); }), 0);
    // Neither loop may show any popup, not for the unknown ids and not for Exit.
    EXPECT_TRUE(popups->records.empty());
}

} // namespace
