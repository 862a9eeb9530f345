// Vantorix Analysis: loads the main window, makes it the program's main window and runs the
// event loop until File > Exit or a confirmed close.
#include "analysis/gui/shell/main_window.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"
#include "platform/ui/popups_qt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantorix Analysis");
    ui::setPopupResponder(ui::qtPopupResponder());
    const int parent = LoadMainWindow();
    if (parent < 0)
        return 1;
    ui::setMainPanel(parent);
    ui::displayPanel(parent);
    ui::runUserInterface();
    return 0;
}
