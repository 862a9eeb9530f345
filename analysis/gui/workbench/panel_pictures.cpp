/*
 * Saves the current image of one of the program's windows to a file the user names. The PRINT
 * board's buttons find their window through a table that maps a control id to a pointer to a
 * handle variable, filled by SetPictureWindowSource. PRINT_MAIN is the exception and always means
 * the current slot's plot window. Printsave_Callback saves on a button's commit, and Jpeg_callback
 * repeats a save without the button being pressed. OpenPrintsave_Callback loads a board and names
 * its main button after the plot's file. PRINT_CALLBACK discards a board when it is closed.
 */
#include "analysis/gui/workbench/panel_pictures.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/printsave_panels.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_picture.h"
#include "platform/ui/panels.h"

#include <filesystem>
#include <map>
#include <string>

int PrintPanelHandle = -1;

namespace {

// A function-local static, so the table exists on first use whatever the order in which other
// files register their sources.
std::map<int, const int*>& sources() {
    static std::map<int, const int*> table;
    return table;
}

// The stored pointer is dereferenced at the moment of the save, so a window reloaded after
// registration is still found. An unregistered control or a null pointer gives 0.
int windowOf(int control) {
    if (control == PRINT_MAIN)
        return PlotPanelOf(CurrentSlotIndex);
    auto it = sources().find(control);
    return it != sources().end() && it->second ? *it->second : 0;
}

void saveWindowOf(int control) {
    std::string path;
    // A cancelled dialog returns 0 and nothing is saved.
    if (FileSelectPopupinThread(path, "Select File to Save Panel Bitmap", "*.bmp", "*.bmp",
                                ui::BUTTON_SAVE) == 0)
        return;
    int window = windowOf(control);
    bool temporary = false;
    // TITLE alone gets a temporary panel. That panel is discarded after the save, so the title
    // window's own handle is never changed.
    if (control == PRINT_TITLE && (window <= 0 || !ui::isValidPanel(window))) {
        // The title panel is loaded for the picture alone when it is not loaded now.
        window = ui::loadPanel(0, kVuvaraziUir, TITLE);
        temporary = window > 0;
    }
    if (window <= 0 || !ui::isValidPanel(window))
        return; // a window that is not loaded saves nothing
    if (ui::savePanelPicture(window, path) != 0)
        ui::messagePopup("File Error", "Cannot write " + path);
    if (temporary)
        ui::discardPanel(window);
}

// The plot window's button is named as the user knows the window: by the file its title shows.
std::string plotButtonLabel() {
    const int plot = PlotPanelOf(CurrentSlotIndex);
    ui::Value title;
    if (plot <= 0 || !ui::isValidPanel(plot) || ui::getPanelAttr(plot, ui::Attr::Title, title) != ui::UIE_OK)
        return "Plot Window";
    const std::string* text = std::get_if<std::string>(&title);
    if (!text || text->empty())
        return "Plot Window";
    std::string name = std::filesystem::path(*text).filename().string();
    if (name.empty())
        name = *text;
    // The button holds about twenty characters: a longer name keeps its start and its extension.
    constexpr std::size_t kShown = 20;
    // A 25-character name keeps its first 11 characters, then "...", then its last 6, which is 20
    // in all.
    if (name.size() > kShown)
        name = name.substr(0, kShown - 9) + "..." + name.substr(name.size() - 6);
    return "Plot " + name;
}

} // namespace

void SetPictureWindowSource(int control, const int* handle) {
    sources()[control] = handle;
}

void OpenPrintsave_Callback(int, int, void*, int) {
    // Each call loads another board. Older boards stay open, but only the newest is held here.
    PrintPanelHandle = ui::loadPanel(0, kPrintSaveUir, PRINT);
    if (PrintPanelHandle <= 0)
        return;
    ui::setCtrlAttr(PrintPanelHandle, PRINT_MAIN, ui::Attr::Label, plotButtonLabel());
    ui::displayPanel(PrintPanelHandle);
}

int PRINT_CALLBACK(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE) {
        ui::discardPanel(panel);
        // Closing an older board leaves the handle of the newest untouched.
        if (panel == PrintPanelHandle)
            PrintPanelHandle = -1;
    }
    return 0;
}

int Printsave_Callback(int, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        saveWindowOf(control);
    return 0;
}

int Jpeg_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::setCtrlVal(panel, control, 0);
    int autoPanel = 0;
    // getCtrlInt returns 0 on success. AUTO value 4 repeats the save of control 5. With no valid
    // board, or a failed read, the TITLE window is saved.
    if (ui::isValidPanel(PrintPanelHandle) && ui::getCtrlInt(PrintPanelHandle, PRINT_AUTO, autoPanel) == 0)
        saveWindowOf(autoPanel + 1);
    else
        saveWindowOf(PRINT_TITLE);
    return 0;
}
