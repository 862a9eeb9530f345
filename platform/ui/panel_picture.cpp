#include "platform/ui/panel_picture.h"

#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <QFileInfo>
#include <QPixmap>

namespace ui {

int savePanelPicture(int panel, const std::string& path) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    const QString file = QString::fromStdString(path);
    const QString suffix = QFileInfo(file).suffix().toLower();
    const char* format = "BMP";
    if (suffix == "jpg" || suffix == "jpeg")
        format = "JPG";
    else if (suffix == "png")
        format = "PNG";
    const QPixmap image = p->window->grab();
    return image.save(file, format) ? UIE_OK : UIE_FILE_ERROR;
}

} // namespace ui
