/*
 * Picks a picture format, encodes an image into bytes and writes those bytes to a file.
 * pictureFormat gives "BMP", "JPG" or "PNG" from the format text or the path's extension, and
 * empty for anything else. encodePicture saves the QImage into an in-memory QBuffer and copies the
 * result out. writePictureFile hands the bytes to a ReplacingFile, so the file is made up of the
 * write followed by the commit.
 */
#include "platform/ui/picture_file.h"

#include "platform/text/replacing_file.h"
#include "platform/ui/panels.h"

#include <QBuffer>
#include <QByteArray>

#include <cctype>
#include <cerrno>

namespace ui::detail {

std::string pictureFormat(const std::string& path, const std::string& format) {
    std::string kind = format;
    if (kind.empty()) {
        const auto slash = path.find_last_of('/');
        const auto dot = path.find_last_of('.');
        // The dot must come after the last slash. For "a.d/pic" there is no extension and the
        // result is empty; for "a/b.jpeg" the extension is "jpeg", which becomes "JPEG" and then
        // "JPG".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            kind = path.substr(dot + 1);
    }
    for (char& c : kind)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kind == "JPEG")
        kind = "JPG";
    return kind == "BMP" || kind == "JPG" || kind == "PNG" ? kind : std::string();
}

bool encodePicture(const QImage& image, const std::string& format, std::string& bytes) {
    bytes.clear();
    if (image.isNull())
        return false;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    // An empty encoding also counts as failure, which keeps `bytes` empty.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format.c_str()) || encoded.isEmpty())
        return false;
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

int writePictureFile(const std::string& path, const std::string& bytes) {
    if (bytes.empty()) {
        errno = EINVAL;
        return UIE_FILE_ERROR;
    }
    // Cleared so that a nonzero errno after a failure was set during the steps below.
    errno = 0;
    text::ReplacingFile file(path);
    // Short-circuiting means the file is committed only after a successful write.
    return file.ok() && file.write(bytes) && file.commit() ? UIE_OK : UIE_FILE_ERROR;
}

} // namespace ui::detail
