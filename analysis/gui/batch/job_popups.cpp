/*
 * Answers every popup of an unattended job without a user. Messages are only recorded. Questions,
 * prompts, file and folder dialogs and console reads are recorded too, set refused, and get a
 * negative or empty answer. Each record is flattened to one line, kept in lines and passed to the
 * log callback when one was given. JobPopupScope installs such a responder for its lifetime and
 * reinstates the one it replaced.
 */
#include "analysis/gui/batch/job_popups.h"

namespace {
// A popup's text on one line of the log and the error file.
std::string oneLine(std::string text) {
    // Line breaks become spaces and trailing spaces are dropped, so "Disk full\r\n" becomes "Disk
    // full".
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
} // namespace

void JobPopupResponder::note(const std::string& kind, const std::string& title, const std::string& text) {
    std::string line = oneLine(title);
    const std::string body = oneLine(text);
    // An empty title leaves just the body; kind then prefixes the whole line, e.g. "Question
    // refused: Save: Overwrite?".
    if (!body.empty())
        line += (line.empty() ? "" : ": ") + body;
    if (!kind.empty())
        line = kind + " " + line;
    lines.push_back(line);
    if (log_)
        log_(line);
}

void JobPopupResponder::message(const std::string& title, const std::string& text) {
    note("", title, text);
}

bool JobPopupResponder::confirm(const std::string& title, const std::string& text) {
    note("Question refused:", title, text);
    refused = true;
    return false;
}

bool JobPopupResponder::prompt(const std::string& title, const std::string& text, std::string&, int) {
    note("Question refused:", title, text);
    refused = true;
    return false;
}

int JobPopupResponder::fileSelect(const ui::FileRequest& request, std::string&) {
    note("File dialog refused:", request.title, "");
    refused = true;
    return ui::FILE_CANCELLED;
}

std::vector<std::string> JobPopupResponder::multiFileSelect(const ui::FileRequest& request) {
    note("File dialog refused:", request.title, "");
    refused = true;
    return {};
}

bool JobPopupResponder::directorySelect(const std::string& title, const std::string&, std::string&) {
    note("Folder dialog refused:", title, "");
    refused = true;
    return false;
}

void JobPopupResponder::xyGraph(const std::string&, const std::vector<double>&, const std::vector<double>&) {}

void JobPopupResponder::consoleWrite(const std::string& text) {
    // Diagnostic lines carry no behaviour; the job keeps them only for its own record.
    console_ += text;
    // Only the newest 65536 characters are kept; the oldest are erased first.
    if (console_.size() > 65536)
        console_.erase(0, console_.size() - 65536);
}

std::string JobPopupResponder::consoleReadLine(const std::string& question) {
    note("Question refused:", "Console", question);
    refused = true;
    return {};
}

JobPopupScope::JobPopupScope(std::function<void(const std::string&)> log) {
    auto responder = std::make_unique<JobPopupResponder>(std::move(log));
    // The pointer is taken before ownership of the responder moves into setPopupResponder.
    responder_ = responder.get();
    previous_ = ui::setPopupResponder(std::move(responder));
}

JobPopupScope::~JobPopupScope() {
    ui::setPopupResponder(std::move(previous_));
}
