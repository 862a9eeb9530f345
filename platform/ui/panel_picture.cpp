#include "platform/ui/panel_picture.h"

#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"
#include "platform/ui/picture_file.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollArea>

#include <cerrno>

namespace ui {

namespace {

// The panel as the user sees it; a panel whose controls scroll in a window smaller than they
// need is shown whole, its menu bar over all its controls, not cut to the part scrolled into view.
QImage panelImage(detail::PanelWindow& window) {
    if (!qobject_cast<QScrollArea*>(window.centralWidget()))
        return window.grab().toImage();
    const QPixmap controls = window.content()->grab();
    QWidget* bar = window.menuWidget();
    const int barHeight = bar && bar->isVisible() ? bar->height() : 0;
    QImage image(controls.width(), barHeight + controls.height(), QImage::Format_RGB32);
    image.fill(window.palette().color(QPalette::Window));
    QPainter painter(&image);
    if (barHeight > 0)
        painter.drawPixmap(0, 0, bar->grab());
    painter.drawPixmap(0, barHeight, controls);
    return image;
}

} // namespace

int savePanelPicture(int panel, const std::string& path) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    std::string format = detail::pictureFormat(path, "");
    if (format.empty())
        format = "BMP";
    std::string bytes;
    if (!detail::encodePicture(panelImage(*p->window), format, bytes)) {
        errno = 0; // no file fault: the picture could not be made
        return UIE_FILE_ERROR;
    }
    return detail::writePictureFile(path, bytes);
}

} // namespace ui
