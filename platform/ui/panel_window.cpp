#include "platform/ui/panel_window.h"

#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

namespace ui::detail {

namespace {
// Whether events of this panel come from the user rather than from code.
bool userEvent(int handle) {
    Panel* panel = findPanel(handle);
    return panel && panel->suppressEvents == 0;
}

// Scrolls by its scroll bars only: the keys go on to the panel and its controls as before.
class ContentScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};
} // namespace

PanelWindow::PanelWindow(int handle, QWidget* parent)
    : QMainWindow(parent), handle_(handle), content_(new QWidget(this)) {
    setCentralWidget(content_);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void PanelWindow::scrollContent(bool upAndDownOnly) {
    if (qobject_cast<QScrollArea*>(centralWidget()))
        return;
    QSize size = this->size();
    if (const QWidget* bar = menuWidget())
        size.setHeight(size.height() - bar->sizeHint().height());
    auto* area = new ContentScroll(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control as before
    area->setWidgetResizable(true);
    // A sideways bar there would only take room from the controls' height.
    if (upAndDownOnly)
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    takeCentralWidget();
    content_->setMinimumSize(size);
    area->setWidget(content_);
    setCentralWidget(area);
}

void PanelWindow::unscrollContent() {
    auto* area = qobject_cast<QScrollArea*>(centralWidget());
    if (!area)
        return;
    area->takeWidget();
    content_->setMinimumSize(0, 0);
    setCentralWidget(content_); // deletes the scrolled area
    content_->show();
}

void PanelWindow::scrollToShow(const QRect& area) {
    auto* scroll = qobject_cast<QScrollArea*>(centralWidget());
    if (!scroll || area.isEmpty())
        return;
    const QSize view = scroll->viewport()->size();
    const auto bring = [](QScrollBar* bar, int from, int to, int room) {
        int value = bar->value();
        if (to > value + room)
            value = to - room;
        if (from < value)
            value = from;
        bar->setValue(value);
    };
    bring(scroll->horizontalScrollBar(), area.left(), area.right() + 1, view.width());
    bring(scroll->verticalScrollBar(), area.top(), area.bottom() + 1, view.height());
}

QSize PanelWindow::scrolledView() const {
    const auto* scroll = qobject_cast<const QScrollArea*>(centralWidget());
    return scroll ? scroll->viewport()->size() : QSize();
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    Panel* panel = findPanel(handle_);
    if (!panel) {
        event->accept();
        return;
    }
    // During a long operation the window stays, unless closing it is the operation's Stop.
    if (!userMayAct(handle_, 0, EVENT_CLOSE)) {
        event->ignore();
        return;
    }
    // A panel with a callback decides itself whether it closes; without one it hides.
    if (panel->callback) {
        event->ignore();
        firePanel(handle_, EVENT_CLOSE);
        return;
    }
    event->accept();
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Panel* panel = findPanel(handle_);
    if (panel && panel->mdiArea)
        panel->mdiArea->setGeometry(content()->rect().adjusted(0, panel->def.childAreaTop, 0, 0));
    if (!userEvent(handle_))
        return;
    // A child window being maximised is resized while its frame is changing and it is not
    // visible for that moment: the panel hears of its new size once it shows again.
    if (isVisible())
        firePanel(handle_, EVENT_PANEL_SIZE);
    else
        sizeChangedHidden_ = true;
}

void PanelWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (sizeChangedHidden_ && userEvent(handle_)) {
        sizeChangedHidden_ = false;
        firePanel(handle_, EVENT_PANEL_SIZE);
    }
}

void PanelWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible() && userEvent(handle_))
        firePanel(handle_, EVENT_PANEL_MOVE);
}

void PanelWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isWindow())
        return;
    firePanel(handle_, isActiveWindow() ? EVENT_GOT_FOCUS : EVENT_LOST_FOCUS);
}

void PanelWindow::keyPressEvent(QKeyEvent* event) {
    firePanel(handle_, EVENT_KEYPRESS, event->key(), 0);
    // Return or Enter that no control took presses the panel's default button, as a click
    // does (nothing when it is dimmed or hidden).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const Panel* panel = findPanel(handle_);
        const Control* c =
            panel && panel->def.defaultButton ? findControl(handle_, panel->def.defaultButton) : nullptr;
        if (auto* button = c ? qobject_cast<QAbstractButton*>(c->widget.data()) : nullptr) {
            event->accept();
            if (button->isEnabled() && !c->dimmed && c->visible)
                button->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void PanelWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PanelWindow::dropEvent(QDropEvent* event) {
    Panel* panel = findPanel(handle_);
    if (!panel)
        return;
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    if (files.empty())
        return;
    panel->dropped = std::move(files);
    int count = static_cast<int>(panel->dropped.size());
    event->acceptProposedAction();
    firePanel(handle_, EVENT_FILESDROPPED, 0, count);
}

} // namespace ui::detail
