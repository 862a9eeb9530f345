#pragma once
// Where the local socket of a request service lives. The name carries the user id, and the
// socket goes into the user's private runtime folder ($XDG_RUNTIME_DIR) when there is one, so
// one user's programs never meet another user's.
#include <string>
#include <string_view>

namespace ipc {

std::string socketPathFor(std::string_view serviceName);

} // namespace ipc
