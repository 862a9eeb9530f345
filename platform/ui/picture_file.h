// Pictures encoded in memory and written to their file with our own file code. A path on Linux
// is bytes: one whose name is not valid UTF-8 (copied from a single-byte encoding) would name
// another file once turned into a QString, so no file name goes through Qt.
#pragma once

#include <QImage>

#include <string>

namespace ui::detail {

// "BMP", "JPG" or "PNG" for a format text or, when that is empty, the path's extension
// (letter case ignored); empty for any other.
std::string pictureFormat(const std::string& path, const std::string& format);

// The image encoded in `format`; false (and `bytes` empty) when it cannot be encoded.
bool encodePicture(const QImage& image, const std::string& format, std::string& bytes);

// Writes the encoded picture through a temporary file renamed into place. UIE_OK once every
// byte is in the file; UIE_FILE_ERROR with errno saying why (EINVAL for an empty picture).
int writePictureFile(const std::string& path, const std::string& bytes);

} // namespace ui::detail
