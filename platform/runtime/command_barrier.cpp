/*
 * Turns an exception that escaped a command or a settings read into a popup for the user. It also
 * holds the per-thread nesting depth that runCommand and readSettingsFile raise and lower.
 * describe sorts a failure into out of memory, a standard exception with its what() text, or
 * anything else. Both reporters print to the standard error stream instead when the popup itself
 * throws.
 */
#include "platform/runtime/command_barrier.h"

#include "platform/runtime/popups.h"

#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

namespace ui::detail {

int& commandDepth() {
    // Kept per thread, so a command running on one thread never makes another thread's Outermost
    // calls pass their exceptions on.
    thread_local int depth = 0;
    return depth;
}

namespace {
void describe(std::exception_ptr failure, std::string& title, std::string& text) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        title = "Out of Memory";
        text = "There is not enough memory for this command. It was stopped.";
    } catch (const std::exception& e) {
        title = "Program Error";
        text = std::string("This command was stopped by an unexpected error:\n") + e.what();
    } catch (...) {
        title = "Program Error";
        text = "This command was stopped by an unexpected error.";
    }
}
} // namespace

void reportCommandFailure(std::exception_ptr failure) {
    std::string title, text;
    describe(failure, title, text);
    // The report must not throw in turn: the event loop is right behind it.
    try {
        messagePopup(title, text);
    } catch (...) {
        std::cerr << title << ": " << text << '\n';
    }
}

void reportSettingsFileFailure(const std::string& file, std::exception_ptr failure) {
    std::string reason;
    // Rethrowing is the way to learn the exception_ptr's type; bad_alloc is caught before its base
    // std::exception so it gets its own wording.
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        reason = "there is not enough memory to read it";
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "an unexpected error";
    }
    const std::string title = "Settings File Error";
    const std::string text = "The settings file " + file + " could not be read (" + reason +
                             ").\nThe program starts with default settings in its place; the file is "
                             "left as it is.";
    try {
        messagePopup(title, text);
    } catch (...) {
        std::cerr << title << ": " << text << '\n';
    }
}

} // namespace ui::detail
