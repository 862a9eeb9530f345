#pragma once
// Where the local socket of a request service lives. The name carries the user id, and the
// socket goes into a folder only this user can enter: the user's runtime folder
// ($XDG_RUNTIME_DIR) when it is private, else "vantorix-<uid>" under the temporary folder
// ($TMPDIR or /tmp), created private. Another local user can thus neither take the name first
// nor put a socket of their own in its place; a folder of that name that is not private to
// this user (owned by another user, open to others, or a link) is refused, not used.
#include <string>
#include <string_view>

namespace ipc {

// The socket's path; empty, with the reason in `error`, when no private folder is to be had.
std::string socketPathFor(std::string_view serviceName, std::string& error);

} // namespace ipc
