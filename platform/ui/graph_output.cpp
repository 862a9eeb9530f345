// Saving the graph widget as a picture and printing it.
#include "platform/ui/graph_widget.h"
#include "platform/ui/graph_widget_private.h"

#include "platform/ui/picture_file.h"

#include <QPrinter>

#include <algorithm>
#include <cerrno>

namespace ui {

int GraphWidget::savePicture(const std::string& path, const std::string& format) {
    const std::string kind = detail::pictureFormat(path, format);
    if (kind.empty())
        return UIE_INVALID_ARGUMENT;
    // As the plot saves itself: its current size at screen resolution (96 dots per inch), but
    // encoded in memory and written by our own file code, so that a name of any bytes is kept.
    QImage image = d->plot->toPixmap(d->plot->width(), d->plot->height(), 1.0).toImage();
    const int dotsPerMeter = static_cast<int>(96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    std::string bytes;
    if (!detail::encodePicture(image, kind, bytes)) {
        errno = 0; // no file fault: the picture could not be made
        return UIE_FILE_ERROR;
    }
    return detail::writePictureFile(path, bytes);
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
