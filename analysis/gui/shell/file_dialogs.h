// The program's open and save dialogs. Every command that asks for a file goes through one
// of these two calls; they run the dialog modally on the interface thread (the interface
// keeps repainting meanwhile), one dialog at a time, closed as cancelled after 600 s.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Longest path the program accepts from a dialog; the record and the settings files keep
// paths of at most this length.
inline constexpr std::size_t kMaxDialogPathLength = 259;

// Asks for one file. `buttonLabel` is the accept button's code: 0 "OK", 1 "Save" (a save
// dialog), 3 "Load". Returns 0 when nothing was chosen (path empty), 1 for an existing file,
// 2 for a new file name; `path` receives the full path. A path longer than
// kMaxDialogPathLength is refused with a message and counts as cancelled.
int FileSelectPopupinThread(std::string& path, const std::string& title, const std::string& defaultFileSpec,
                            const std::string& fileTypeList, int buttonLabel);

// Asks for any number of existing files. Returns 1 with `count` and `paths` filled, or -1
// with count 0 and no paths when nothing was chosen. Paths longer than kMaxDialogPathLength
// are left out with a message; if none is left the call counts as cancelled.
int MultiFileSelectPopupinThread(const std::string& defaultFileSpec, const std::string& fileTypeList,
                                 const std::string& title, int& count, std::vector<std::string>& paths);
