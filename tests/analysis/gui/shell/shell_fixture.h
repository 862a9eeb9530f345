// A started workbench for the shell tests: settings files in a scratch program folder, the
// consent panel agreed to, popups answered by a script, and every slot free again afterwards.
#pragma once

#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/menu_callback.h"
#include "analysis/gui/shell/recent_menu.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/panels/vuvarazi/copyright.h"
#include "analysis/workbench/settings/preferences.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

class StartedWorkbench : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    ui::ScopedScriptedResponder popups;
    std::string folder = dir.path().string();

    void SetUp() override {
        // The site file sets TEMP to the scratch folder itself, which already exists. Start-up
        // then has no temp folder to offer to create. The UnusableTempFolderEndsTheProgramAtOnce
        // test shows that a missing folder raises a confirm instead.
        std::ofstream(dir / "vuvarazi.ini")
            << "[site]\nTEMP=" << folder << "\nHIGHMASS=0\nDRAGNDROPFTYPE=QUARN\n";
        // Start-up runs before each test body. Every test therefore begins with the settings files
        // written and the consent panel showing.
        StartWorkbench(folder, 0);
    }
    void TearDown() override {
        // The quit request is only queued here. The runUserInterface call at the end of TearDown
        // takes it, so the request does not carry past this test.
        ui::quitUserInterface(0);
        // Slots in use are closed through CloseSlot first. Then every record is overwritten, which
        // also clears slots a test marked in_use by hand.
        for (int i = 0; i < kSlotCount; ++i)
            if (panels[i].in_use)
                CloseSlot(i);
        for (auto& s : panels)
            s = SpectrumSlot{};
        SetCurrentSlot(-1);
        ShowRecentFiles(RecentFiles{});
        // A handle above zero is a loaded panel. Only PreftabPanelHandle is set back to 0
        // afterwards.
        for (int* h : {&ParentPanelHandle, &TitlePanelHandle, &CopyrightPanelHandle, &PreftabPanelHandle})
            if (*h > 0)
                ui::discardPanel(*h);
        PreftabPanelHandle = 0;
        preferences = Preferences{};
        programSettings = ProgramSettings{};
        ui::runUserInterface(); // consumes the pending end request
    }
    // The tick has to come first. Agree stays dimmed until the consent panel's timer has fired
    // once.
    void agree() {
        ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_TIMER, ui::EVENT_TIMER_TICK);
        ui::callCtrlCallback(CopyrightPanelHandle, COPYRIGHT_AGREE, ui::EVENT_COMMIT);
    }
    void menu(int item) { MenuCallback(1, item, nullptr, 0); }
    // A small Quarn transient file in the scratch folder.
    std::string quarnFile(const std::string& name, int points = 64) {
        testsupport::QuarnFileSpec s;
        s.header = testsupport::dataParameterLines(points, "float");
        for (int i = 0; i < points; ++i)
            s.samples.push_back(i % 7);
        return testsupport::writeQuarnFile(dir / name, s).string();
    }
};

inline int intPanelAttr(int panel, ui::Attr attr) {
    // v starts as -1, so a call that leaves it untouched yields -1. std::get<int> throws
    // std::bad_variant_access if the attribute comes back as another alternative.
    ui::Value v = -1;
    ui::getPanelAttr(panel, attr, v);
    return std::get<int>(v);
}
inline int intCtrlAttr(int panel, int control, ui::Attr attr) {
    ui::Value v = -1;
    ui::getCtrlAttr(panel, control, attr, v);
    return std::get<int>(v);
}
// Reads the Dimmed attribute of an item on the main menu bar, with 1 for dimmed and 0 for
// available.
inline int menuDimmed(int item) {
    ui::Value v = -1;
    ui::getMenuBarAttr(ParentMenuBarHandle, item, ui::MenuAttr::Dimmed, v);
    return std::get<int>(v);
}
