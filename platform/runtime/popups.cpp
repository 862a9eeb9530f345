/*
 * Routes every popup call through one owned PopupResponder, created on first use as a
 * standard-error responder if none is installed, and turns its answers into the program's integer
 * status codes. ScriptedResponder records each call in order and pops answers from its queues,
 * giving the neutral answer when a queue is empty. ScopedScriptedResponder swaps one in for a test
 * and restores the previous responder when it is destroyed.
 */
#include "platform/runtime/popups.h"

#include <algorithm>
#include <cstdio>

namespace ui {

namespace {
// Until a program installs its dialogs, popups go to the standard error stream and every
// question gets its neutral answer (No, cancel, an empty line).
class StandardErrorResponder : public ScriptedResponder {
public:
    // Only message is overridden, so questions get the scripted neutral answers and are still
    // appended to records.
    void message(const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
};

std::unique_ptr<PopupResponder>& installed() {
    static std::unique_ptr<PopupResponder> responder;
    return responder;
}
} // namespace

std::unique_ptr<PopupResponder> setPopupResponder(std::unique_ptr<PopupResponder> responder) {
    // After the swap `responder` holds the old one, possibly null, for the caller; installing null
    // makes the next popup create a fresh standard-error responder.
    std::swap(installed(), responder);
    return responder;
}

PopupResponder& popupResponder() {
    auto& r = installed();
    if (!r)
        r = std::make_unique<StandardErrorResponder>();
    return *r;
}

int messagePopup(const std::string& title, const std::string& text) {
    popupResponder().message(title, text);
    return 0;
}

int confirmPopup(const std::string& title, const std::string& text) {
    return popupResponder().confirm(title, text) ? 1 : 0;
}

int promptPopup(const std::string& title, const std::string& text, std::string& answer, int maxLength) {
    // Works on a copy so a cancel leaves the caller's default untouched, and the cap applies
    // whatever the responder returned: maxLength 3 and reply "abcdef" give "abc"; a negative
    // maxLength means no cap.
    std::string value = answer;
    if (!popupResponder().prompt(title, text, value, maxLength))
        return -1;
    if (maxLength >= 0 && value.size() > static_cast<std::size_t>(maxLength))
        value.resize(maxLength);
    answer = value;
    return 0;
}

int fileSelectPopup(const FileRequest& request, std::string& path) {
    // Cleared before asking and again on cancel, so a cancelled dialog never leaves a stale or
    // partial path behind.
    path.clear();
    int status = popupResponder().fileSelect(request, path);
    if (status == FILE_CANCELLED)
        path.clear();
    return status;
}

std::vector<std::string> multiFileSelectPopup(const FileRequest& request) {
    return popupResponder().multiFileSelect(request);
}

int directorySelectPopup(const std::string& title, const std::string& start, std::string& directory) {
    return popupResponder().directorySelect(title, start, directory) ? 1 : 0;
}

int xyGraphPopup(const std::string& title, const std::vector<double>& x, const std::vector<double>& y) {
    popupResponder().xyGraph(title, x, y);
    return 0;
}

void consoleWrite(const std::string& text) {
    popupResponder().consoleWrite(text);
}

std::string consoleReadLine(const std::string& question) {
    return popupResponder().consoleReadLine(question);
}

// --- ScriptedResponder ------------------------------------------------------------------

namespace {
// On an empty queue `out` is left unchanged, so each caller presets it to the neutral answer.
template <typename T> bool takeFront(std::deque<T>& queue, T& out) {
    if (queue.empty())
        return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}
} // namespace

void ScriptedResponder::message(const std::string& title, const std::string& text) {
    records.push_back({"message", title, text});
}

bool ScriptedResponder::confirm(const std::string& title, const std::string& text) {
    records.push_back({"confirm", title, text});
    bool answer = false;
    takeFront(confirmAnswers, answer);
    return answer;
}

bool ScriptedResponder::prompt(const std::string& title, const std::string& text, std::string& answer,
                               int /*maxLength*/) {
    records.push_back({"prompt", title, text});
    std::string scripted;
    // An empty queue and the cancelling entry both cancel, leaving the caller's default in
    // `answer`.
    if (!takeFront(promptAnswers, scripted) || scripted == "\x18")
        return false;
    answer = scripted;
    return true;
}

int ScriptedResponder::fileSelect(const FileRequest& request, std::string& path) {
    records.push_back({"file", request.title, request.fileTypeList});
    // The preset answer is used when nothing is queued; a scripted status is returned as it is, so
    // a test can script any code.
    std::pair<int, std::string> answer{FILE_CANCELLED, ""};
    takeFront(fileAnswers, answer);
    path = answer.second;
    return answer.first;
}

std::vector<std::string> ScriptedResponder::multiFileSelect(const FileRequest& request) {
    records.push_back({"multifile", request.title, request.fileTypeList});
    std::vector<std::string> answer;
    takeFront(multiFileAnswers, answer);
    return answer;
}

bool ScriptedResponder::directorySelect(const std::string& title, const std::string& /*start*/,
                                        std::string& directory) {
    records.push_back({"directory", title, ""});
    std::string answer;
    // An empty entry counts as cancel, like an empty queue.
    if (!takeFront(directoryAnswers, answer) || answer.empty())
        return false;
    directory = answer;
    return true;
}

void ScriptedResponder::xyGraph(const std::string& title, const std::vector<double>& x,
                                const std::vector<double>& /*y*/) {
    // Only x's size is kept, as the record's text, so tests can check the point count.
    records.push_back({"xygraph", title, std::to_string(x.size())});
}

void ScriptedResponder::consoleWrite(const std::string& text) {
    records.push_back({"console", "", text});
    // Appended without separators: consoleOutput is the concatenation of every write.
    consoleOutput += text;
}

std::string ScriptedResponder::consoleReadLine(const std::string& question) {
    records.push_back({"consoleread", "", question});
    std::string answer;
    takeFront(consoleAnswers, answer);
    return answer;
}

std::vector<PopupRecord> ScriptedResponder::ofKind(const std::string& kind) const {
    std::vector<PopupRecord> out;
    std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                 [&](const PopupRecord& r) { return r.kind == kind; });
    return out;
}

bool ScriptedResponder::shown(const std::string& title, const std::string& text) const {
    return std::any_of(records.begin(), records.end(), [&](const PopupRecord& r) {
        return r.kind == "message" && r.title == title && r.text == text;
    });
}

ScopedScriptedResponder::ScopedScriptedResponder() {
    auto responder = std::make_unique<ScriptedResponder>();
    responder_ = responder.get();
    // responder_ points into the object the seam now owns and stays valid only while it is
    // installed.
    previous_ = setPopupResponder(std::move(responder));
}

ScopedScriptedResponder::~ScopedScriptedResponder() {
    // Reinstalling the saved responder returns the scripted one, which is dropped and destroyed
    // here.
    setPopupResponder(std::move(previous_));
}

} // namespace ui
