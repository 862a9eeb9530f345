#include "platform/ui/panel_picture.h"

#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"
#include "platform/ui/picture_file.h"

#include <QPixmap>

#include <cerrno>

namespace ui {

int savePanelPicture(int panel, const std::string& path) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    std::string format = detail::pictureFormat(path, "");
    if (format.empty())
        format = "BMP";
    std::string bytes;
    if (!detail::encodePicture(p->window->grab().toImage(), format, bytes)) {
        errno = 0; // no file fault: the picture could not be made
        return UIE_FILE_ERROR;
    }
    return detail::writePictureFile(path, bytes);
}

} // namespace ui
