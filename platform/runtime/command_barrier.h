// The barrier between the run time and the program's commands. Where the run time calls
// the program (panel, control and menu callbacks, timer ticks, requests of other programs),
// an exception that leaves the command is caught there: the user gets a message saying
// why the command stopped, the run time returns the command's error status, and the program
// keeps running. Nothing crosses into the event loop, which would end the program with the
// user's unsaved work.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace ui {

enum class CatchAt {
    // An entry from the event loop: always catches.
    EventLoop,
    // A call made by code (callCtrlCallback and the like): catches only when no guarded
    // command is running on this thread, so inside a command the exception stops the whole
    // command, not just the part it called.
    Outermost,
};

namespace detail {
int& commandDepth();
void reportCommandFailure(std::exception_ptr failure);
void reportSettingsFileFailure(const std::string& file, std::exception_ptr failure);
} // namespace detail

// Runs command(). Returns true when it returned normally, false when an exception left it
// (the user has then been told). Nested under CatchAt::Outermost, the exception passes on.
template <class Command> bool runCommand(CatchAt where, Command&& command) {
    int& depth = detail::commandDepth();
    if (where == CatchAt::Outermost && depth > 0) {
        std::forward<Command>(command)();
        return true;
    }
    std::exception_ptr failure;
    ++depth;
    try {
        std::forward<Command>(command)();
    } catch (...) {
        failure = std::current_exception();
    }
    --depth;
    if (!failure)
        return true;
    detail::reportCommandFailure(failure);
    return false;
}

// Start-up's reading of a settings file, behind the same barrier: runs read(); when an
// exception leaves it, the user is told which file could not be read and that the program
// starts with the defaults in its place, and false is returned for the caller to take them.
// The caller leaves the file as it is, for the user to inspect.
template <class Read> bool readSettingsFile(const std::string& file, Read&& read) {
    int& depth = detail::commandDepth();
    std::exception_ptr failure;
    ++depth;
    try {
        std::forward<Read>(read)();
    } catch (...) {
        failure = std::current_exception();
    }
    --depth;
    if (!failure)
        return true;
    detail::reportSettingsFileFailure(file, failure);
    return false;
}

} // namespace ui
