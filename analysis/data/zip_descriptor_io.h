// minizip reading and writing an archive through a file descriptor that is already open, so
// that an archive can be built in a replacing file's unique temporary (never reopened by name)
// and read back from it before it replaces anything.
#pragma once

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace zipstream {

// A new archive written into the open file `fd` from its start. The descriptor stays open
// when the archive is closed.
zipFile createZipOn(int fd);

// The archive held in the open file `fd`, for reading. The descriptor stays open when the
// archive is closed.
unzFile openUnzipOn(int fd);

} // namespace zipstream
