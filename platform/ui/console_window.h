// The console window: a plain-text window that keeps what the program writes to it and asks
// its questions with a line edit, shown and modal while a question waits for its answer.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui::detail {

class ConsoleWindow : public QWidget {
    Q_OBJECT
public:
    ConsoleWindow();
    void write(const QString& text);
    // Shows the question and waits, modal, for a line; closing the window answers "".
    QString readLine(const QString& question);
    QString text() const; // everything shown so far
    bool waitingForAnswer() const { return waiting_; }
    // Answers the open question as if typed and confirmed with Enter.
    void answer(const QString& line);

signals:
    void answered();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* output_;
    QLabel* question_;
    QLineEdit* input_;
    bool waiting_ = false;
    QString answer_;
};

} // namespace ui::detail
