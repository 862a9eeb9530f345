/*
 * Compares the user id the kernel reports for a local socket's peer with this process's user id.
 */
#include "platform/ipc/peer_credentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace ipc {

bool peerIsCurrentUser(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    // A failed or short credentials read counts as another user.
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    return cred.uid == ::getuid();
}

} // namespace ipc
