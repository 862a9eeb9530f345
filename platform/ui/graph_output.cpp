// Saving the graph widget as a picture and printing it.
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph_widget_private.h"

#include <QFileInfo>
#include <QPrinter>

#include <algorithm>

namespace ui {

int GraphWidget::savePicture(const std::string& path, const std::string& format) {
    QString name = QString::fromStdString(path);
    QString kind = QString::fromStdString(format).toLower();
    if (kind.isEmpty())
        kind = QFileInfo(name).suffix().toLower();
    int w = d->plot->width(), h = d->plot->height();
    bool ok = false;
    if (kind == "bmp")
        ok = d->plot->saveBmp(name, w, h, 1.0);
    else if (kind == "jpg" || kind == "jpeg")
        ok = d->plot->saveJpg(name, w, h, 1.0);
    else if (kind == "png")
        ok = d->plot->savePng(name, w, h, 1.0);
    else
        return UIE_INVALID_ARGUMENT;
    return ok ? int(UIE_OK) : int(UIE_FILE_ERROR);
}

bool GraphWidget::print(QPrinter& printer) {
    QCPPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    int w = std::max(1, d->plot->width()), h = std::max(1, d->plot->height());
    double scale = std::min(double(printer.width()) / w, double(printer.height()) / h);
    painter.scale(scale, scale);
    d->plot->toPainter(&painter, w, h);
    painter.end();
    return true;
}

} // namespace ui
