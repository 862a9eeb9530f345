// tracepad, the plot assistant: one chart window that pulls the trace Vantorix Analysis shows.
#include "plotassist/plot_form.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tracepad");
    TPlotForm PlotForm;
    PlotForm.show();
    return app.exec();
}
