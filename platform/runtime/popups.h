// The popup and dialog seam. Every message, question, prompt, file or directory dialog,
// XY-graph popup and console exchange of the program goes through the installed
// PopupResponder. The application installs the Qt dialogs (qtPopupResponder in
// platform/ui/popups_qt.h); tests install
// a ScriptedResponder that records each popup and answers from a queue, so nothing blocks.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Button label codes of the file dialogs.
enum FileButton { BUTTON_OK = 0, BUTTON_SAVE = 1, BUTTON_SELECT = 2, BUTTON_LOAD = 3 };

// File dialog status: 0 cancelled, 1 existing file chosen, 2 new file name entered.
enum FileStatus { FILE_CANCELLED = 0, FILE_EXISTING = 1, FILE_NEW = 2 };

struct FileRequest {
    std::string title;
    std::string defaultDirectory; // empty: current directory
    std::string defaultFileSpec;  // pattern preset in the name box, e.g. "*.dat"
    std::string fileTypeList;     // patterns separated by ';'
    int buttonLabel = BUTTON_OK;
};

class PopupResponder {
public:
    virtual ~PopupResponder() = default;
    virtual void message(const std::string& title, const std::string& text) = 0;
    // true: Yes
    virtual bool confirm(const std::string& title, const std::string& text) = 0;
    // false: cancelled. `answer` holds the default on entry.
    virtual bool prompt(const std::string& title, const std::string& text, std::string& answer,
                        int maxLength) = 0;
    virtual int fileSelect(const FileRequest& request, std::string& path) = 0;
    // Returns the chosen paths (empty: cancelled).
    virtual std::vector<std::string> multiFileSelect(const FileRequest& request) = 0;
    // false: cancelled.
    virtual bool directorySelect(const std::string& title, const std::string& startDirectory,
                                 std::string& directory) = 0;
    virtual void xyGraph(const std::string& title, const std::vector<double>& x,
                         const std::vector<double>& y) = 0;
    // The console window: output lines, and a line typed in answer to a question.
    virtual void consoleWrite(const std::string& text) = 0;
    virtual std::string consoleReadLine(const std::string& question) = 0;
};

// Installs a responder; returns the previous one. The seam owns the installed responder.
std::unique_ptr<PopupResponder> setPopupResponder(std::unique_ptr<PopupResponder> responder);
PopupResponder& popupResponder();

// --- the calls the program makes --------------------------------------------------------
int messagePopup(const std::string& title, const std::string& text); // returns 0
int confirmPopup(const std::string& title, const std::string& text); // 1 Yes, 0 No
// 0 OK (answer filled), -1 cancelled
int promptPopup(const std::string& title, const std::string& text, std::string& answer, int maxLength);
int fileSelectPopup(const FileRequest& request, std::string& path); // FileStatus
std::vector<std::string> multiFileSelectPopup(const FileRequest& request);
int directorySelectPopup(const std::string& title, const std::string& start,
                         std::string& directory); // 1 chosen, 0 cancelled
int xyGraphPopup(const std::string& title, const std::vector<double>& x, const std::vector<double>& y);
void consoleWrite(const std::string& text);
std::string consoleReadLine(const std::string& question);

// --- the scripted responder for tests ---------------------------------------------------
struct PopupRecord {
    std::string kind; // "message", "confirm", "prompt", "file", "multifile", "directory", "xygraph",
                      // "console", "consoleread"
    std::string title;
    std::string text; // message text, question, or the file request's type list
};

// Answers from queues in the order the program asks; an empty queue gives the neutral
// answer (No, cancel, empty line). Every popup is recorded.
class ScriptedResponder : public PopupResponder {
public:
    std::vector<PopupRecord> records;
    std::deque<bool> confirmAnswers;
    std::deque<std::string> promptAnswers;               // an entry "\x18" cancels
    std::deque<std::pair<int, std::string>> fileAnswers; // status, path
    std::deque<std::vector<std::string>> multiFileAnswers;
    std::deque<std::string> directoryAnswers; // empty entry cancels
    std::deque<std::string> consoleAnswers;
    std::string consoleOutput;

    void message(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& title, const std::string& text) override;
    bool prompt(const std::string& title, const std::string& text, std::string& answer,
                int maxLength) override;
    int fileSelect(const FileRequest& request, std::string& path) override;
    std::vector<std::string> multiFileSelect(const FileRequest& request) override;
    bool directorySelect(const std::string& title, const std::string& start, std::string& directory) override;
    void xyGraph(const std::string& title, const std::vector<double>& x,
                 const std::vector<double>& y) override;
    void consoleWrite(const std::string& text) override;
    std::string consoleReadLine(const std::string& question) override;

    // Records of one kind, and whether a message with this title and text was shown.
    std::vector<PopupRecord> ofKind(const std::string& kind) const;
    bool shown(const std::string& title, const std::string& text) const;
};

// Installs a fresh ScriptedResponder for the lifetime of the object (tests).
class ScopedScriptedResponder {
public:
    ScopedScriptedResponder();
    ~ScopedScriptedResponder();
    ScriptedResponder& operator*() { return *responder_; }
    ScriptedResponder* operator->() { return responder_; }

private:
    ScriptedResponder* responder_;
    std::unique_ptr<PopupResponder> previous_;
};

} // namespace ui
