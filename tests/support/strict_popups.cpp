/*
 * Installs a process-wide popup responder under which every message, question, prompt, file or
 * directory dialog, graph popup and console exchange adds a non-fatal test failure naming its
 * kind, title and text. Each method that returns something answers as a user who cancels (false,
 * an empty string or list, or ui::FILE_CANCELLED), so the code under test carries on instead of
 * waiting.
 */
#include "support/strict_popups.h"

#include "platform/runtime/popups.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

namespace {

class StrictResponder : public ui::PopupResponder {
public:
    void message(const std::string& title, const std::string& text) override {
        unexpected("message", title, text);
    }
    bool confirm(const std::string& title, const std::string& text) override {
        unexpected("question", title, text);
        return false;
    }
    // The answer string is left as the caller passed it.
    bool prompt(const std::string& title, const std::string& text, std::string&, int) override {
        unexpected("prompt", title, text);
        return false;
    }
    int fileSelect(const ui::FileRequest& request, std::string&) override {
        unexpected("file dialog", request.title, request.fileTypeList);
        return ui::FILE_CANCELLED;
    }
    std::vector<std::string> multiFileSelect(const ui::FileRequest& request) override {
        unexpected("file dialog", request.title, request.fileTypeList);
        return {};
    }
    bool directorySelect(const std::string& title, const std::string& start, std::string&) override {
        unexpected("directory dialog", title, start);
        return false;
    }
    void xyGraph(const std::string& title, const std::vector<double>&, const std::vector<double>&) override {
        unexpected("graph popup", title, "");
    }
    void consoleWrite(const std::string& text) override { unexpected("console output", "", text); }
    std::string consoleReadLine(const std::string& question) override {
        unexpected("console question", "", question);
        return {};
    }

private:
    // ADD_FAILURE is non-fatal, so each caller goes on to return its cancel answer.
    static void unexpected(const char* kind, const std::string& title, const std::string& text) {
        ADD_FAILURE() << "unexpected " << kind << " \"" << title << "\": \"" << text
                      << "\" (install a ui::ScopedScriptedResponder to expect it)";
    }
};

} // namespace

// The responder is owned through a unique_ptr passed to ui::setPopupResponder.
void installStrictPopups() {
    ui::setPopupResponder(std::make_unique<StrictResponder>());
}

} // namespace testsupport
