#pragma once
// Checks who is at the other end of a connected local socket.
namespace ipc {

// True when the process at the other end of the local socket `fd` runs as the same user as
// this one. False when the system cannot tell.
bool peerIsCurrentUser(int fd);

} // namespace ipc
