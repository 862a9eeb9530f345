// The file and directory dialogs: Qt's own dialog (the same on every desktop, so the accept
// label is always the one asked for), modal on the GUI thread, one at a time, closed as
// cancelled when left open longer than the time limit.
#include "platform/ui/file_filters.h"
#include "platform/ui/popups_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace ui::detail {

namespace {

// The limit is 600000 ms, which is ten minutes. setFileDialogTimeoutMs changes it for later
// dialogs.
int timeoutMs = 600000;
bool dialogOpen = false;

// Marks a dialog open for its lifetime; refused (false) while another one is open.
class OneDialogAtATime {
public:
    // The slot is granted only if no dialog is open. The flag is set either way, but only the
    // granted instance clears it, so a refused one leaves the open dialog marked.
    OneDialogAtATime() : granted_(!dialogOpen) { dialogOpen = true; }
    ~OneDialogAtATime() {
        if (granted_)
            dialogOpen = false;
    }
    OneDialogAtATime(const OneDialogAtATime&) = delete;
    OneDialogAtATime& operator=(const OneDialogAtATime&) = delete;
    bool granted() const { return granted_; }

private:
    bool granted_;
};

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QString acceptLabel(int buttonLabel) {
    switch (buttonLabel) {
    case BUTTON_SAVE:
        return QStringLiteral("Save");
    case BUTTON_SELECT:
        return QStringLiteral("Select");
    case BUTTON_LOAD:
        return QStringLiteral("Load");
    default:
        // Any other button label shows OK.
        return QStringLiteral("OK");
    }
}

QString startDirectory(const std::string& requested) {
    // The requested directory is used only if it exists as a directory. Otherwise the dialog
    // starts in the process's current directory.
    if (!requested.empty() && QFileInfo(q(requested)).isDir())
        return q(requested);
    return QDir::currentPath();
}

void prepare(QFileDialog& dialog, const FileRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(q(request.title));
    dialog.setDirectory(startDirectory(request.defaultDirectory));
    // planFileFilters supplies the filter list, the filter to select and an optional preset file
    // name. The preset name is applied only when it is non-empty.
    const FileFilterPlan plan = planFileFilters(request.defaultFileSpec, request.fileTypeList);
    QStringList filters;
    for (const auto& f : plan.filters)
        filters << q(f);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(q(plan.selectedFilter));
    if (!plan.presetName.empty())
        dialog.selectFile(q(plan.presetName));
}

// Runs the dialog modally; the time limit rejects it.
bool runModal(QFileDialog& dialog) {
    // The timer lives only for this call. When it fires it rejects the dialog, so a dialog left
    // open too long counts as cancelled.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &dialog, &QDialog::reject);
    limit.start(timeoutMs);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

int fileDialogTimeoutMs() {
    return timeoutMs;
}
void setFileDialogTimeoutMs(int ms) {
    timeoutMs = ms;
}
bool fileDialogOpen() {
    return dialogOpen;
}

int runFileDialog(const FileRequest& request, std::string& path) {
    // path is cleared first, so every failure leaves it empty. A refused slot returns the same
    // status as a user cancel.
    path.clear();
    OneDialogAtATime slot;
    if (!slot.granted())
        return FILE_CANCELLED;
    QFileDialog dialog(dialogParent());
    prepare(dialog, request);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Save mode is used only for BUTTON_SAVE; every other label opens.
    dialog.setAcceptMode(request.buttonLabel == BUTTON_SAVE ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, acceptLabel(request.buttonLabel));
    if (!runModal(dialog))
        return FILE_CANCELLED;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return FILE_CANCELLED;
    const QFileInfo info(chosen.front());
    // The result is an absolute path with native separators. The status is FILE_EXISTING if the
    // file exists when the dialog closes, and FILE_NEW otherwise.
    path = QDir::toNativeSeparators(info.absoluteFilePath()).toStdString();
    return info.exists() ? FILE_EXISTING : FILE_NEW;
}

std::vector<std::string> runMultiFileDialog(const FileRequest& request) {
    OneDialogAtATime slot;
    // An empty vector means refused, cancelled or timed out alike. ExistingFiles lets the user
    // choose only files that already exist.
    if (!slot.granted())
        return {};
    QFileDialog dialog(dialogParent());
    prepare(dialog, request);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    std::vector<std::string> paths;
    if (!runModal(dialog))
        return paths;
    for (const QString& file : dialog.selectedFiles())
        paths.push_back(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()).toStdString());
    return paths;
}

// directory is written only when this returns true.
bool runDirectoryDialog(const std::string& title, const std::string& start, std::string& directory) {
    OneDialogAtATime slot;
    if (!slot.granted())
        return false;
    QFileDialog dialog(dialogParent());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(q(title));
    dialog.setDirectory(startDirectory(start));
    dialog.setFileMode(QFileDialog::Directory);
    // Only directories are listed, and the accept button always reads Select.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    if (!runModal(dialog))
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return false;
    directory = QDir::toNativeSeparators(QFileInfo(chosen.front()).absoluteFilePath()).toStdString();
    return true;
}

} // namespace ui::detail
