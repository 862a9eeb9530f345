// The popups of the installed application: Qt message boxes, input dialogs, the file
// dialogs, the XY-graph popup and the console window, each modal on the GUI thread.
#include "platform/ui/popups_qt.h"
#include "platform/ui/console_window.h"
#include "platform/ui/control_access.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <iostream>

namespace ui {

namespace detail {

QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void onGuiThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

// A modal popup on the GUI thread, with the ordinary arrow over a command's wait cursor.
void onGuiThreadModal(const std::function<void()>& work) {
    onGuiThread([&] {
        DialogCursor arrow;
        work();
    });
}

} // namespace detail

namespace {

// Title bar width besides the title text: window icon, minimise, maximise and close buttons.
constexpr int kTitleBarExtras = 160;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

bool haveGui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// A message box sizes itself to its text, so a short text under a longer title gets a window
// too narrow for the title bar, and the title is cut ("Ope...rror"). A spacer under the text
// makes the box as wide as its title needs, with room for the title bar's icon and buttons.
void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                  0, 1, grid->columnCount());
}

class QtPopupResponder : public PopupResponder {
public:
    ~QtPopupResponder() override {
        // The console window dies with the responder while the application still exists;
        // at process exit (application gone) it is left to the operating system.
        if (console_ && QCoreApplication::instance())
            delete console_.data();
    }

    void message(const std::string& title, const std::string& text) override {
        if (!haveGui()) {
            std::cerr << title << ": " << text << '\n';
            return;
        }
        detail::onGuiThreadModal([&] {
            QMessageBox box(QMessageBox::NoIcon, q(title), q(text), QMessageBox::Ok, detail::dialogParent());
            fitTitle(box);
            box.exec();
        });
    }

    bool confirm(const std::string& title, const std::string& text) override {
        if (!haveGui())
            return false;
        bool yes = false;
        detail::onGuiThreadModal([&] {
            QMessageBox box(QMessageBox::Question, q(title), q(text), QMessageBox::Yes | QMessageBox::No,
                            detail::dialogParent());
            box.setDefaultButton(QMessageBox::Yes);
            fitTitle(box);
            yes = box.exec() == QMessageBox::Yes;
        });
        return yes;
    }

    bool prompt(const std::string& title, const std::string& text, std::string& answer,
                int maxLength) override {
        if (!haveGui())
            return false;
        bool ok = false;
        detail::onGuiThreadModal([&] {
            QInputDialog dialog(detail::dialogParent());
            dialog.setWindowTitle(q(title));
            dialog.setLabelText(q(text));
            dialog.setInputMode(QInputDialog::TextInput);
            dialog.setTextValue(q(answer));
            if (maxLength >= 0)
                if (auto* edit = dialog.findChild<QLineEdit*>())
                    edit->setMaxLength(maxLength);
            ok = dialog.exec() == QDialog::Accepted;
            if (ok)
                answer = dialog.textValue().toStdString();
        });
        return ok;
    }

    int fileSelect(const FileRequest& request, std::string& path) override {
        if (!haveGui())
            return FILE_CANCELLED;
        int status = FILE_CANCELLED;
        detail::onGuiThreadModal([&] { status = detail::runFileDialog(request, path); });
        return status;
    }

    std::vector<std::string> multiFileSelect(const FileRequest& request) override {
        if (!haveGui())
            return {};
        std::vector<std::string> paths;
        detail::onGuiThreadModal([&] { paths = detail::runMultiFileDialog(request); });
        return paths;
    }

    bool directorySelect(const std::string& title, const std::string& start,
                         std::string& directory) override {
        if (!haveGui())
            return false;
        bool chosen = false;
        detail::onGuiThreadModal([&] { chosen = detail::runDirectoryDialog(title, start, directory); });
        return chosen;
    }

    void xyGraph(const std::string& title, const std::vector<double>& x,
                 const std::vector<double>& y) override {
        if (!haveGui())
            return;
        detail::onGuiThreadModal([&] { detail::runXyGraphDialog(title, x, y); });
    }

    // Lines written for diagnosis (timings, overflow notes) go to standard output, so to the
    // terminal or the log that started the program, and never open a window over the user's
    // work. The console window keeps them as the context of its next question; it opens only
    // when a question needs an answer there.
    void consoleWrite(const std::string& text) override {
        std::cout << text << std::flush;
        if (!haveGui())
            return;
        detail::onGuiThread([&] { console().write(q(text)); });
    }

    std::string consoleReadLine(const std::string& question) override {
        if (!haveGui())
            return {};
        std::string line;
        detail::onGuiThreadModal([&] { line = console().readLine(q(question)).toStdString(); });
        return line;
    }

private:
    detail::ConsoleWindow& console() {
        if (!console_)
            console_ = new detail::ConsoleWindow;
        return *console_;
    }

    QPointer<detail::ConsoleWindow> console_;
};

} // namespace

std::unique_ptr<PopupResponder> qtPopupResponder() {
    return std::make_unique<QtPopupResponder>();
}

} // namespace ui
