// Internals of the Qt popups shared by their sources and their tests.
#pragma once

#include "platform/runtime/popups.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace ui {
// The Qt dialogs as the program's popup responder.
std::unique_ptr<PopupResponder> qtPopupResponder();
} // namespace ui

namespace ui::detail {

// A file or directory dialog closes itself as cancelled after this many milliseconds
// (600 s unless a test shortens it).
int fileDialogTimeoutMs();
void setFileDialogTimeoutMs(int ms);
// True while a file or directory dialog is open; a second one is refused meanwhile.
bool fileDialogOpen();

// The Qt dialogs behind the responder, each modal on the GUI thread.
int runFileDialog(const FileRequest& request, std::string& path);
std::vector<std::string> runMultiFileDialog(const FileRequest& request);
bool runDirectoryDialog(const std::string& title, const std::string& start, std::string& directory);
void runXyGraphDialog(const std::string& title, const std::vector<double>& x, const std::vector<double>& y);

// The window the dialogs are centred on: the open modal dialog, the main window, or the
// active window.
QWidget* dialogParent();

// Runs `work` on the GUI thread and waits for it; runs it directly when already there.
void onGuiThread(const std::function<void()>& work);

} // namespace ui::detail
