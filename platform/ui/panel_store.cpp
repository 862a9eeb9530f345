// Handles to panel instances, and the dispatch of events to their callbacks.
#include "platform/ui/panel_store.h"

#include "platform/runtime/busy_guard.h"
#include "platform/runtime/command_barrier.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <QApplication>

#include <algorithm>
#include <optional>

namespace ui::detail {

namespace {
// Every panel lives here, owned by its handle. nextHandle only grows from 1, so 0 is never a
// handle. depth counts the callbacks running, nested ones included.
struct Store {
    std::map<int, std::unique_ptr<Panel>> panels;
    int nextHandle = 1;
    int depth = 0;
    std::vector<int> commandPanels; // see commandPanels()
};

// Function-local static: created on first use and shared by every function here.
Store& store() {
    static Store s;
    return s;
}

using DepthGuard = CallbackScope;
} // namespace

// Each scope raises depth for its lifetime; callbackDepth reads it to tell whether a callback is
// running.
CallbackScope::CallbackScope() {
    ++store().depth;
}
CallbackScope::~CallbackScope() {
    --store().depth;
}

Panel* findPanel(int handle) {
    auto it = store().panels.find(handle);
    return it == store().panels.end() ? nullptr : it->second.get();
}

Control* findControl(int panel, int control) {
    Panel* p = findPanel(panel);
    if (!p)
        return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

// Stamps the new handle on the panel and on each of its controls before taking ownership; panel
// must not be null.
int addPanel(std::unique_ptr<Panel> panel) {
    int handle = store().nextHandle++;
    panel->handle = handle;
    for (auto& [id, control] : panel->controls)
        control->panel = handle;
    store().panels[handle] = std::move(panel);
    return handle;
}

// Hands ownership back to the caller and forgets the handle; an unknown handle gives null.
std::unique_ptr<Panel> takePanel(int handle) {
    auto it = store().panels.find(handle);
    if (it == store().panels.end())
        return nullptr;
    std::unique_ptr<Panel> panel = std::move(it->second);
    store().panels.erase(it);
    return panel;
}

// Linear scan over every panel; the children come in ascending handle order.
std::vector<int> childPanels(int parent) {
    std::vector<int> children;
    for (auto& [handle, panel] : store().panels)
        if (panel->parent == parent)
            children.push_back(handle);
    return children;
}

std::vector<int> allPanels() {
    std::vector<int> handles;
    for (auto& [handle, panel] : store().panels)
        handles.push_back(handle);
    return handles;
}

bool userMayAct(int panel, int control, int event) {
    // Size and move events always pass, as does any control that busyAllows accepts.
    if (event == EVENT_PANEL_SIZE || event == EVENT_PANEL_MOVE || busyAllows(panel, control))
        return true;
    // The user hears that a command or a close was refused; focus, ticks and moves stay quiet.
    const bool act = event == EVENT_COMMIT || event == EVENT_CLOSE || event == EVENT_FILESDROPPED ||
                     event == EVENT_LEFT_DOUBLE_CLICK || event == EVENT_KEYPRESS;
    // No beep in a process whose application object is not a QApplication.
    if (act && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
    return false;
}

namespace {
std::function<void(int, int)>& prologueSlot() {
    static std::function<void(int, int)> prologue;
    return prologue;
}
} // namespace

void runCommandPrologue(int panel, int control) {
    // An empty prologue, never set or cleared through setCommandPrologue, is skipped. Its outcome
    // is ignored, so a failing prologue still lets the callback run.
    if (const auto& prologue = prologueSlot())
        runCommand(CatchAt::Outermost, [&] { prologue(panel, control); });
}

int runCallback(Origin origin, const std::function<int()>& callback, int panel) {
    int result = UIE_CALLBACK_FAILED;
    // The outermost callback starts a command: the panel it answers is the one the panels the
    // command opens are placed beside.
    struct CommandPanels {
        // Read in the member initialiser, before DepthGuard below raises depth, so only a callback
        // started outside any other sees 0. Example: a user click at depth 0 sets commandPanels to
        // {panel}; a callback fired from inside it sees depth 1 and leaves the list alone.
        bool outermost = store().depth == 0;
        explicit CommandPanels(int panel) {
            if (outermost)
                store().commandPanels.assign(panel > 0 ? 1 : 0, panel);
        }
        ~CommandPanels() {
            if (outermost)
                store().commandPanels.clear();
        }
    } command(panel);
    // Declared after command, so it is destroyed first: depth drops back before the outermost
    // command clears its list.
    DepthGuard guard;
    // User events are caught at the event loop; calls made by code are caught at the outermost
    // barrier.
    const CatchAt where = origin == Origin::User ? CatchAt::EventLoop : CatchAt::Outermost;
    if (!runCommand(where, [&] { result = callback(); })) {
        setWaitCursor(false); // the command that set it did not get to reset it
        return UIE_CALLBACK_FAILED;
    }
    return result;
}

int fireCtrl(int panel, int control, int event, int eventData1, int eventData2, Origin origin) {
    Control* c = findControl(panel, control);
    if (!c || !c->callback)
        return 0;
    if (origin == Origin::User && !userMayAct(panel, control, event))
        return UIE_BUSY;
    // Callback and data are copied, so the call no longer goes through c, which the callback may
    // discard.
    CtrlCallback callback = c->callback;
    void* data = c->callbackData;
    runCommandPrologue(panel, control);
    std::optional<CommandCursor> waiting;
    // Only a user's commit gets the command cursor. It lives until fireCtrl returns, so it
    // outlasts the callback.
    if (origin == Origin::User && event == EVENT_COMMIT)
        waiting.emplace();
    return runCallback(
        origin, [&] { return callback(panel, control, event, data, eventData1, eventData2); }, panel);
}

int firePanel(int panel, int event, int eventData1, int eventData2, Origin origin) {
    Panel* p = findPanel(panel);
    if (!p || !p->callback)
        return 0;
    if (origin == Origin::User && !userMayAct(panel, 0, event))
        return UIE_BUSY;
    PanelCallback callback = p->callback;
    void* data = p->callbackData;
    // Control 0 stands for the panel itself.
    runCommandPrologue(panel, 0);
    return runCallback(
        origin, [&] { return callback(panel, event, data, eventData1, eventData2); }, panel);
}

int callbackDepth() {
    return store().depth;
}

const std::vector<int>& commandPanels() {
    return store().commandPanels;
}

void noteShownByCommand(int panel) {
    std::vector<int>& shown = store().commandPanels;
    // Noted only while a callback runs, and each panel only once.
    if (store().depth > 0 && std::find(shown.begin(), shown.end(), panel) == shown.end())
        shown.push_back(panel);
}

QString mnemonicText(const std::string& label) {
    QString text;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            // A literal & is doubled so that Qt does not take it for a mnemonic.
            text += "&&";
        } else if (label.compare(i, 2, "__") == 0) {
            // Example: "Save__As & Go" becomes "Save&As && Go"; ++i skips the second underscore.
            text += '&';
            ++i;
        } else {
            // Collect a run of ordinary bytes so multi-byte UTF-8 sequences stay whole.
            std::size_t j = i;
            while (j < label.size() && label[j] != '&' && label.compare(j, 2, "__") != 0)
                ++j;
            text += QString::fromUtf8(label.data() + i, static_cast<qsizetype>(j - i));
            // j - 1 because the loop's ++i then lands on j. j is always past i, since label[i]
            // starts neither "&" nor "__".
            i = j - 1;
        }
    }
    return text;
}

} // namespace ui::detail

namespace ui {

void setCommandPrologue(std::function<void(int panel, int control)> prologue) {
    // Replaces any earlier prologue; an empty function turns it off, because runCommandPrologue
    // tests it before calling.
    detail::prologueSlot() = std::move(prologue);
}

} // namespace ui
