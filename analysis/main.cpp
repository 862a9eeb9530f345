// Vantorix Analysis: start-up (title, panels, settings files, consent panel), the event loop
// until File > Exit, a confirmed close or the consent panel's Exit, and shutdown.
#include "analysis/gui/shell/startup.h"
#include "analysis/workbench/settings/site_settings.h"
#include "platform/signal/fft_wisdom.h"
#include "platform/text/paths.h"
#include "platform/text/replacing_file.h"
#include "platform/ui/events.h"
#include "platform/ui/popups_qt.h"

#include <QApplication>

#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    // A write past the file-size limit fails and is reported like a full disk (Zip Files, saves),
    // rather than ending the program.
    text::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantorix Analysis");
    // The program ends only through its own exit paths (which ask and shut down in order), never
    // because the last of its windows happened to close.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setPopupResponder(ui::qtPopupResponder());
    // Transforms use the plans measured on this machine before, and better plans for the sizes
    // met are measured in the background.
    sig::usePlanStore(sig::defaultWisdomPath(), true);
    // The settings files the program writes live in the user's settings folder; the program's
    // own folder holds what it ships (the default "vuvarazi.ini") and the programs it starts.
    const std::filesystem::path programFolder = text::programFolder();
    ProgramFolderPath = programFolder.string();
    std::filesystem::path settings = text::userSettingsFolder();
    std::error_code ec;
    if (settings.empty() || (std::filesystem::create_directories(settings, ec), ec))
        settings = programFolder;
    StartWorkbench(settings.string());
    ui::runUserInterface();
    ShutDown();
    // The measuring program is ended and the wisdom measured this session kept before the
    // objects the background planner uses are destroyed.
    sig::finishPlanStore();
    return 0;
}
