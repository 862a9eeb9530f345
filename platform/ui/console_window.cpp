/*
 * Shows program output in a read-only, fixed-width text view and asks questions through a line
 * edit. readLine() makes the window modal and runs a nested event loop that ends when answered()
 * is emitted. That signal comes from answer(), reached by Enter or called directly, or from
 * closeEvent() while a question waits. waiting_ turns away nested questions and stray answers.
 * After each answer the window hides and becomes non-modal again.
 */
#include "platform/ui/console_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui::detail {

ConsoleWindow::ConsoleWindow()
    : output_(new QPlainTextEdit(this)), question_(new QLabel(this)), input_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Standard Input/Output"));
    output_->setReadOnly(true);
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output_);
    layout->addWidget(question_);
    layout->addWidget(input_);
    question_->hide();
    input_->setEnabled(false);
    // Enter counts only while a question waits; the edit is also disabled otherwise.
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        if (waiting_)
            answer(input_->text());
    });
    resize(560, 360);
}

void ConsoleWindow::write(const QString& text) {
    output_->moveCursor(QTextCursor::End);
    output_->insertPlainText(text);
    // Scrolls to the end so the newest output stays visible.
    output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

QString ConsoleWindow::text() const {
    return output_->toPlainText();
}

QString ConsoleWindow::readLine(const QString& question) {
    // A second call from inside the nested loop returns an empty string at once instead of opening
    // another loop.
    if (waiting_)
        return {}; // one question at a time
    write(question);
    question_->setText(question.trimmed());
    question_->show();
    input_->clear();
    input_->setEnabled(true);
    // Modal while the question is open: the window must be hidden to change its modality.
    hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    input_->setFocus();

    waiting_ = true;
    answer_.clear();
    QEventLoop loop;
    connect(this, &ConsoleWindow::answered, &loop, &QEventLoop::quit);
    loop.exec();
    waiting_ = false;

    input_->clear();
    input_->setEnabled(false);
    question_->hide();
    // Answered: the window goes away with its question.
    hide();
    setWindowModality(Qt::NonModal);
    return answer_;
}

void ConsoleWindow::answer(const QString& line) {
    if (!waiting_)
        return;
    answer_ = line;
    // The answer is echoed after the question, so the text holds the whole exchange.
    write(line + QLatin1Char('\n'));
    emit answered();
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    if (waiting_) {
        // Closing while waiting answers with an empty string, so the nested loop in readLine ends.
        answer_.clear();
        emit answered();
    }
    event->accept();
}

} // namespace ui::detail
