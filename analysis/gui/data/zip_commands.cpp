/*
 * Packs data files into one archive each and shows progress on the ZIP panel. The two menu
 * commands gather paths, either from a file dialog or by searching a folder tree for *.dat.
 * packFiles zips each file into its parent folder, deletes the source, ticks it in the list and
 * moves the bar on. StopZip, the panel's Stop button, raises ZipStopFlag while events are
 * processed, and the loop polls the flag between files.
 */
#include "analysis/gui/data/zip_commands.h"

#include "analysis/data/data_file_search.h"
#include "analysis/data/zip_archive.h"
#include "analysis/panels/vuvarazi/zip.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Shared by StopZip and the packing loop; 0 means no stop has been asked for.
int ZipStopFlag = 0;

namespace {

// Loads the ZIP panel with the list of files and its progress range, and shows it.
int showZipPanel(const std::vector<std::string>& paths) {
    int panel = ui::loadPanel(0, kVuvaraziUir, ZIP);
    if (panel <= 0)
        return panel;
    for (std::size_t i = 0; i < paths.size(); ++i)
        ui::insertListItem(panel, ZIP_FILELIST, -1, paths[i], static_cast<int>(i + 1));
    ui::setCtrlAttr(panel, ZIP_FINISHED, ui::Attr::Max, static_cast<double>(paths.size()));
    ui::displayPanel(panel);
    return panel;
}

// A stop request asks before it ends packing between two files.
bool stopRequested() {
    if (!ZipStopFlag)
        return false;
    // The flag is cleared before the question, so a No answer lets packing go on until the next
    // click.
    ZipStopFlag = 0;
    return ui::confirmPopup("Stop", "Are you sure you want to stop the process?") == 1;
}

// Packs each file into its own folder and deletes it once its archive is written and closed.
void packFiles(const std::vector<std::string>& paths) {
    ZipStopFlag = 0;
    int panel = showZipPanel(paths);
    ui::BusyGuard busy; // packing lets the interface run; only the panel's Stop acts meanwhile
    busy.allowStop(panel, ZIP_STOP);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string folder = fs::path(paths[i]).parent_path().string();
        // A path with no folder part is packed into the current directory.
        if (zip1(paths[i], folder.empty() ? "." : folder) != 0) {
            ui::messagePopup("Error", "Cannot zip file!");
            ui::discardPanel(panel);
            return;
        }
        std::error_code ec;
        // A failed removal goes into ec and is not reported; the archive is already written at
        // this point.
        fs::remove(paths[i], ec);
        const int index = static_cast<int>(i);
        ui::checkListItem(panel, ZIP_FILELIST, index, true);
        // Scrolls so the top row starts the current group of eight; e.g. index 13 shows from row
        // 8.
        ui::setCtrlIndex(panel, ZIP_FILELIST, index - index % 8);
        ui::setCtrlVal(panel, ZIP_FINISHED, index + 1);
        ui::delay(0.1);
        // Lets the Stop button's callback run and set ZipStopFlag before the check below.
        ui::processSystemEvents();
        // No stop question follows the last file; the run goes straight to the completion message.
        if (i + 1 < paths.size() && stopRequested()) {
            ui::discardPanel(panel);
            return;
        }
    }
    ui::messagePopup("Complete", "File Compressed.");
    ui::discardPanel(panel);
}

} // namespace

void ZipUpCallback(int, int, void*, int) {
    ui::FileRequest request;
    request.title = "Open Multiple QUARN Files";
    request.defaultFileSpec = "*.dat";
    request.fileTypeList = "*.dat";
    std::vector<std::string> paths = ui::multiFileSelectPopup(request);
    if (paths.empty())
        return;
    packFiles(paths);
}

void ZipUpDirCallback(int, int, void*, int) {
    std::string folder;
    if (ui::directorySelectPopup("Select Directory", "", folder) != 1)
        return;
    std::vector<std::string> paths = CollectFiles(CollectFolders(folder), "*.dat");
    if (paths.empty()) {
        // With no files found, the panel still appears briefly, with an empty bar, before the
        // completion message.
        int panel = showZipPanel(paths);
        ui::setCtrlAttr(panel, ZIP_FINISHED, ui::Attr::Max, 0.0);
        ui::messagePopup("Complete", "File Compressed.");
        ui::discardPanel(panel);
        return;
    }
    packFiles(paths);
}

int StopZip(int, int, int event, void*, int, int) {
    // Both a click and a commit raise the flag; the packing loop asks for confirmation before it
    // stops.
    if (event == ui::EVENT_LEFT_CLICK || event == ui::EVENT_COMMIT)
        ZipStopFlag = 1;
    return 0;
}
