/*
 * Gives minizip a table of file callbacks that work on a descriptor that is already open, instead
 * of on a name. The descriptor's address is passed in place of a file name; openStream copies the
 * descriptor into a new Stream, and every read, write, tell and seek then uses that Stream's own
 * position. closeStream frees the Stream and reports whether any read or write on it had failed.
 * createZipOn and openUnzipOn build the callback table and pass it to minizip, and nothing here
 * closes the descriptor.
 */
#include "analysis/data/zip_descriptor_io.h"

#include <minizip/ioapi.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zipstream {
namespace {

// Each archive opened over the descriptor keeps its own position and reads and writes with
// pread and pwrite, so a reader and a writer never move each other's offset.
struct Stream {
    // Not owned: closeStream deletes the Stream but leaves this descriptor open.
    int fd;
    // Starts at 0, so a new archive is written from the first byte of the file.
    ZPOS64_T position = 0;
    bool failed = false;
};

voidpf ZCALLBACK openStream(voidpf, const void* fd, int) {
    return new Stream{*static_cast<const int*>(fd)};
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<Stream*>(stream);
    uLong done = 0;
    while (done < size) {
        // pread may return fewer bytes than asked, so the loop continues until size is reached. At
        // end of file it returns 0 and the loop stops with a short count.
        const ssize_t n = ::pread(s->fd, static_cast<char*>(buf) + done, size - done, off_t(s->position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            s->failed = true;
        if (n <= 0)
            break;
        done += uLong(n);
        s->position += ZPOS64_T(n);
    }
    return done;
}

uLong ZCALLBACK writeStream(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* s = static_cast<Stream*>(stream);
    uLong done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(s->fd, static_cast<const char*>(buf) + done, size - done, off_t(s->position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            s->failed = true; // a full disk or the file-size limit: minizip sees a short write
            break;
        }
        done += uLong(n);
        s->position += ZPOS64_T(n);
    }
    return done;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream) {
    return static_cast<Stream*>(stream)->position;
}

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<Stream*>(stream);
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        s->position = offset;
        return 0;
    case ZLIB_FILEFUNC_SEEK_CUR:
        s->position += offset;
        return 0;
    case ZLIB_FILEFUNC_SEEK_END: {
        struct stat st {};
        // The size is taken from fstat at each seek, so it includes bytes that another stream
        // wrote to the same file.
        if (::fstat(s->fd, &st) != 0)
            return -1;
        s->position = ZPOS64_T(st.st_size) + offset;
        return 0;
    }
    default:
        return -1;
    }
}

int ZCALLBACK closeStream(voidpf, voidpf stream) {
    auto* s = static_cast<Stream*>(stream);
    const bool failed = s->failed;
    delete s;
    // Returning -1 lets zipClose or unzClose report a read or write failure that happened earlier
    // in the stream's life.
    return failed ? -1 : 0;
}

int ZCALLBACK errorOf(voidpf, voidpf stream) {
    return static_cast<Stream*>(stream)->failed ? 1 : 0;
}

zlib_filefunc64_def descriptorFunctions() {
    zlib_filefunc64_def f{};
    f.zopen64_file = openStream;
    f.zread_file = readStream;
    f.zwrite_file = writeStream;
    f.ztell64_file = tellStream;
    f.zseek64_file = seekStream;
    f.zclose_file = closeStream;
    f.zerror_file = errorOf;
    f.opaque = nullptr;
    return f;
}

} // namespace

zipFile createZipOn(int fd) {
    if (fd < 0)
        return nullptr;
    zlib_filefunc64_def f = descriptorFunctions();
    // &fd points to this parameter. That is only valid because openStream reads it during this
    // call, before the function returns.
    return zipOpen2_64(&fd, APPEND_STATUS_CREATE, nullptr, &f);
}

unzFile openUnzipOn(int fd) {
    if (fd < 0)
        return nullptr;
    zlib_filefunc64_def f = descriptorFunctions();
    return unzOpen2_64(&fd, &f);
}

} // namespace zipstream
