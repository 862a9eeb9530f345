// What a file reader has to tell the user: its messages in the order they arose, the failure
// (if any) last. Readers return it with their status; the command that called the reader shows
// the messages, so a reader never opens a window itself and runs the same in a batch or a test.
#pragma once

#include <string>
#include <vector>

struct ReaderMessage {
    std::string title;
    std::string text;
};

struct ReadReport {
    std::vector<ReaderMessage> messages;
    // When set, each message is also handed on as it arises (a command that shows messages
    // between the steps of work that opens other windows, such as the periodogram's graphs).
    void (*showAtOnce)(const ReaderMessage&) = nullptr;

    void warn(std::string title, std::string text) {
        messages.push_back({std::move(title), std::move(text)});
        if (showAtOnce)
            showAtOnce(messages.back());
    }
    // Records the failure's message and returns the readers' failure status, -1.
    int fail(std::string title, std::string text) {
        warn(std::move(title), std::move(text));
        return -1;
    }
};
