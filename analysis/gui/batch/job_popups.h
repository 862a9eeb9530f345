// Popups while an unattended job runs: nobody is there to answer them, so every message,
// question and dialog that a step would show is recorded for the job's error file and the
// daemon's log and answered at once with the neutral answer (No, cancel, no file), and the job
// goes on or stops as the step that asked decides.
#pragma once

#include "platform/runtime/popups.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class JobPopupResponder : public ui::PopupResponder {
public:
    // `log` receives each popup as one line (the daemon's log).
    explicit JobPopupResponder(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
    // The popups of the job, one line each ("title: text").
    std::vector<std::string> lines;
    // True once a question or dialog was refused: the step that asked stopped.
    bool refused = false;

    void message(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& title, const std::string& text) override;
    bool prompt(const std::string& title, const std::string& text, std::string& answer,
                int maxLength) override;
    int fileSelect(const ui::FileRequest& request, std::string& path) override;
    std::vector<std::string> multiFileSelect(const ui::FileRequest& request) override;
    bool directorySelect(const std::string& title, const std::string& start, std::string& directory) override;
    void xyGraph(const std::string& title, const std::vector<double>& x,
                 const std::vector<double>& y) override;
    void consoleWrite(const std::string& text) override;
    std::string consoleReadLine(const std::string& question) override;

private:
    void note(const std::string& kind, const std::string& title, const std::string& text);
    std::function<void(const std::string&)> log_;
    std::string console_;
};

// Installs a JobPopupResponder for the life of the object and puts the previous one back.
class JobPopupScope {
public:
    explicit JobPopupScope(std::function<void(const std::string&)> log);
    ~JobPopupScope();
    JobPopupScope(const JobPopupScope&) = delete;
    JobPopupScope& operator=(const JobPopupScope&) = delete;
    JobPopupResponder& responder() { return *responder_; }

private:
    JobPopupResponder* responder_;
    std::unique_ptr<ui::PopupResponder> previous_;
};
