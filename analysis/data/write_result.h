// What a writer reports: its status and, on failure, the message the command shows.
#pragma once

#include <string>

struct WriteResult {
    int status = 0;    // 0, or the routine's negative code
    std::string title; // empty when there is nothing to show
    std::string message;

    bool ok() const { return status == 0; }
};

// A failure with its message.
WriteResult writeFailure(const std::string& title, const std::string& message, int status = -1);
// The file could not be created or written: "File Output Error" naming the file.
WriteResult outputError(const std::string& path, int status = -1);
