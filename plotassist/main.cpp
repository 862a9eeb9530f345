// tracepad, the plot assistant: one chart window that pulls the trace Vantorix Analysis shows.
#include "platform/text/replacing_file.h"
#include "plotassist/plot_form.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Saves past the file-size limit fail and are reported, rather than ending the program.
    text::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("tracepad");
    TPlotForm PlotForm;
    PlotForm.show();
    return app.exec();
}
