// The Qt popups, driven by timers that act on the modal dialog as a user would.
#include "platform/ui/console_window.h"
#include "platform/ui/file_filters.h"
#include "platform/ui/popups_qt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Once a modal dialog is up, hands it to `act` (polls the event loop every few ms).
void whenModal(std::function<void(QWidget*)> act) {
    // The timer has no parent and outlives this call; it only fires once some event loop runs,
    // which here is the one the popup under test starts for its modal dialog. It is stopped before
    // `act` runs because `act` may open further dialogs with their own event loops, and a running
    // timer would fire again inside them. deleteLater frees it once control is back in the event
    // loop.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

// Creates the file with one byte so that it exists on disk for the dialogs, and returns its path
// as a string for comparisons.
std::string touch(const std::filesystem::path& path) {
    std::ofstream(path) << "x";
    return path.string();
}

// Each test gets a new temporary directory, which QTemporaryDir deletes with the fixture, and a
// fresh Qt popup responder.
struct QtPopups : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<ui::PopupResponder> popups = ui::qtPopupResponder();
    // Builds a path inside the temporary directory, e.g. at("a.dat") is "<dir>/a.dat".
    std::filesystem::path at(const char* name) const {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
};

// The cases pin down the plan. Type lists split on ';' and ',' with spaces trimmed, while empty
// and repeated entries are dropped, so "*.dat;*.Z,*.new;;*.dat" gives three filters. A spec
// missing from the types is put first ("*.csv" before "*.txt"). "*.*" yields only "All Files (*)",
// which is then selected. A spec without a wildcard, "peaks.pks", becomes the preset name and
// selects the first type.
TEST(FileFilters, PlanFromSpecAndTypeList) {
    struct Case {
        const char* spec;
        const char* types;
        std::vector<std::string> filters;
        const char* selected;
        const char* preset;
    } cases[] = {
        {"*.dat",
         "*.dat;*.swf;*.Z;*.new; *.dat.new",
         {"*.dat", "*.swf", "*.Z", "*.new", "*.dat.new", "All Files (*)"},
         "*.dat",
         ""},
        {"*.pk", "", {"*.pk", "All Files (*)"}, "*.pk", ""},
        {"*.*", "", {"All Files (*)"}, "All Files (*)", ""},
        {"*.csv", "*.txt", {"*.csv", "*.txt", "All Files (*)"}, "*.csv", ""},
        {"peaks.pks", "*.pks", {"*.pks", "All Files (*)"}, "*.pks", "peaks.pks"},
        {"*.dat", "*.dat;*.Z,*.new;;*.dat", {"*.dat", "*.Z", "*.new", "All Files (*)"}, "*.dat", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " | " + c.types);
        const ui::FileFilterPlan plan = ui::planFileFilters(c.spec, c.types);
        EXPECT_EQ(plan.filters, c.filters);
        EXPECT_EQ(plan.selectedFilter, c.selected);
        EXPECT_EQ(plan.presetName, c.preset);
    }
}

// BUTTON_LOAD must give an open-mode dialog labelled "Load" that reports an existing file.
// BUTTON_SAVE must give a save-mode dialog labelled "Save" that reports a not-yet-existing file as
// new.
TEST_F(QtPopups, FileDialogReportsExistingAndNewFilesWithTheAskedLabel) {
    const std::string existing = touch(at("a.dat"));
    ui::FileRequest request{"Open Quarn Data File", dir.path().toStdString(), "*.dat", "*.dat;*.Z",
                            ui::BUTTON_LOAD};
    QString label;
    // Starts at the opposite of the first expected mode, so the check below proves the handler
    // really read it.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        label = d->labelText(QFileDialog::Accept);
        mode = d->acceptMode();
        EXPECT_EQ(d->windowTitle(), "Open Quarn Data File");
        d->selectFile(QString::fromStdString(existing));
        static_cast<QDialog*>(d)->accept();
    });
    std::string path;
    EXPECT_EQ(popups->fileSelect(request, path), ui::FILE_EXISTING);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(existing));
    EXPECT_EQ(label, "Load");
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);

    request.buttonLabel = ui::BUTTON_SAVE;
    // new.csv is never created, which is what makes fileSelect answer FILE_NEW.
    const std::string fresh = at("new.csv").string();
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        label = d->labelText(QFileDialog::Accept);
        mode = d->acceptMode();
        d->selectFile(QString::fromStdString(fresh));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(popups->fileSelect(request, path), ui::FILE_NEW);
    EXPECT_EQ(path, fresh);
    EXPECT_EQ(label, "Save");
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
}

TEST_F(QtPopups, CancelSecondDialogAndTimeLimitAllCancel) {
    ui::FileRequest request{"Pick", dir.path().toStdString(), "*.*", "", ui::BUTTON_OK};
    // Pre-filled so the test shows that a cancelled dialog empties the output path.
    std::string path = "left over";
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(popups->fileSelect(request, path), ui::FILE_CANCELLED);
    EXPECT_TRUE(path.empty());

    // While one dialog is open every further file or directory dialog is refused at once.
    int secondStatus = -1;
    std::vector<std::string> secondMulti{"x"};
    bool secondDirectory = true;
    // These calls run inside the first dialog's event loop while it is still open. Had any of them
    // opened a dialog, nothing would close it and the test would hang.
    whenModal([&](QWidget* w) {
        EXPECT_TRUE(ui::detail::fileDialogOpen());
        std::string p, d;
        secondStatus = popups->fileSelect(request, p);
        secondMulti = popups->multiFileSelect(request);
        secondDirectory = popups->directorySelect("Dir", "", d);
        static_cast<QDialog*>(w)->reject();
    });
    // The result is not checked; this call only hosts the nested calls queued above.
    popups->fileSelect(request, path);
    EXPECT_EQ(secondStatus, ui::FILE_CANCELLED);
    EXPECT_TRUE(secondMulti.empty());
    EXPECT_FALSE(secondDirectory);
    // The open flag must be cleared once the outer dialog closes, or every later dialog would be
    // refused.
    EXPECT_FALSE(ui::detail::fileDialogOpen());

    // Nobody answers: the time limit closes the dialog as cancelled.
    const int limit = ui::detail::fileDialogTimeoutMs();
    ui::detail::setFileDialogTimeoutMs(50);
    // No handler is queued, so only the 50 ms limit can end this dialog and the next one.
    EXPECT_EQ(popups->fileSelect(request, path), ui::FILE_CANCELLED);
    EXPECT_TRUE(popups->multiFileSelect(request).empty());
    ui::detail::setFileDialogTimeoutMs(limit);
    // Confirms that the time limit really closed the dialogs and did not leave one behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtPopups, MultiFileAndDirectoryDialogs) {
    const std::string a = touch(at("a.dat")), b = touch(at("b.dat"));
    ui::FileRequest request{"Choose Files", dir.path().toStdString(), "*.dat", "*.dat", ui::BUTTON_OK};
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
        // Types both names, quoted, into the dialog's file-name edit, which the dialog accepts as
        // several files in ExistingFiles mode.
        d->findChild<QLineEdit*>("fileNameEdit")->setText("\"a.dat\" \"b.dat\"");
        static_cast<QDialog*>(d)->accept();
    });
    std::vector<std::string> chosen = popups->multiFileSelect(request);
    // Sorted because the order of returned files is not part of the contract.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<std::string>{a, b}));

    const std::filesystem::path sub = at("sub");
    std::filesystem::create_directory(sub);
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
        d->selectFile(QString::fromStdString(sub.string()));
        static_cast<QDialog*>(d)->accept();
    });
    std::string directory;
    EXPECT_TRUE(popups->directorySelect("Folder", dir.path().toStdString(), directory));
    // Compared as paths so differences in separators between the two strings do not matter.
    EXPECT_EQ(std::filesystem::path(directory), sub);
}

TEST_F(QtPopups, MessageAndQuestionBoxesAreWideEnoughForTheirTitles) {
    // A text far shorter than the title: the box must still show the whole title.
    const std::string titles[] = {"Operator Error", "Are you sure you want to stop batch processing?"};
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        int width = 0, titleWidth = 0;
        whenModal([&](QWidget* w) {
            // The title width is estimated with the bold title-bar font. The value measured on the
            // message box is reused for the confirm box with the same title.
            QFont font = QApplication::font("QMdiSubWindowTitleBar");
            font.setBold(true);
            titleWidth = QFontMetrics(font).horizontalAdvance(w->windowTitle());
            width = w->width();
            static_cast<QDialog*>(w)->reject();
        });
        popups->message(title, "No");
        // The box must exceed the title text by more than 100 pixels, leaving room for the frame
        // and title-bar buttons.
        EXPECT_GT(width, titleWidth + 100);
        whenModal([&](QWidget* w) {
            width = w->width();
            static_cast<QDialog*>(w)->reject();
        });
        popups->confirm(title, "No?");
        EXPECT_GT(width, titleWidth + 100);
    }
}

TEST_F(QtPopups, MessageConfirmAndPrompt) {
    QString title, text;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    popups->message("Operator Error", "No Spectrum Chosen");
    EXPECT_EQ(title, "Operator Error");
    EXPECT_EQ(text, "No Spectrum Chosen");

    // Yes must map to true and No to false.
    whenModal([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(popups->confirm("Quit", "Sure?"));
    whenModal([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    EXPECT_FALSE(popups->confirm("Quit", "Sure?"));

    // The prompt starts from the given answer and takes no more than maxLength characters.
    QString preset;
    // The preset is read before clearing. Eight characters are then inserted, but with maxLength 5
    // only "abcde" may come back.
    whenModal([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        preset = edit->text();
        edit->clear();
        edit->insert("abcdefgh");
        static_cast<QDialog*>(w)->accept();
    });
    std::string answer = "start";
    EXPECT_TRUE(popups->prompt("Name", "Enter a name", answer, 5));
    EXPECT_EQ(preset, "start");
    EXPECT_EQ(answer, "abcde");
    // A rejected prompt returns false and leaves the previous answer untouched.
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(popups->prompt("Name", "Enter a name", answer, 5));
    EXPECT_EQ(answer, "abcde");
}

TEST_F(QtPopups, XyGraphPopupIsModalUntilClosed) {
    QString title;
    whenModal([&](QWidget* w) {
        title = w->windowTitle();
        static_cast<QDialog*>(w)->accept();
    });
    // xyGraph returns only after its modal window is accepted, so the title has been captured by
    // then.
    popups->xyGraph("Scores", {1, 2, 3}, {3, 1, 2});
    EXPECT_EQ(title, "Scores");
}

TEST_F(QtPopups, ConsoleShowsOutputAndAsksModallyUntilAnswered) {
    // Written lines must go to stdout without showing the console window.
    testing::internal::CaptureStdout();
    popups->consoleWrite("Detect mode unknown\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Detect mode unknown\n")
        << "printed lines reach stdout";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ui::detail::ConsoleWindow*>(w) && w->isVisible())
            << "a printed line opens no window";
    // consoleReadLine shows the console modally. Typing "2" and emitting returnPressed submits the
    // answer, as pressing Enter would.
    whenModal([](QWidget* w) {
        auto* console = qobject_cast<ui::detail::ConsoleWindow*>(w);
        ASSERT_NE(console, nullptr);
        EXPECT_TRUE(console->waitingForAnswer());
        auto* edit = console->findChild<QLineEdit*>();
        edit->setText("2");
        emit edit->returnPressed();
    });
    EXPECT_EQ(popups->consoleReadLine("Enter the detect mode: "), "2");

    // The window outlives the question; it is found among the top-level widgets to check its
    // transcript.
    ui::detail::ConsoleWindow* console = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<ui::detail::ConsoleWindow*>(w))
            console = c;
    ASSERT_NE(console, nullptr);
    // The transcript holds the earlier output, then the prompt followed by the answer and a
    // newline.
    EXPECT_TRUE(console->text().contains("Detect mode unknown\nEnter the detect mode: 2\n"));
    EXPECT_FALSE(console->isModal());
    EXPECT_FALSE(console->isVisible()) << "the window goes with its answered question";

    // Closing the window answers with an empty line.
    whenModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(popups->consoleReadLine("Reference frequency: "), "");
}

} // namespace
