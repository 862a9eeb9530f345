// The Qt window of one loaded panel: controls sit on its central widget, its menu bar (if
// any) above them. It turns the window's close box, resizing, focus, key presses and
// dropped files into panel events.
#pragma once

#include <QMainWindow>

namespace ui::detail {

class PanelWindow : public QMainWindow {
public:
    PanelWindow(int handle, QWidget* parent);
    int handle() const { return handle_; }
    // The area the panel's controls sit on, below its menu bar.
    QWidget* content() const { return content_; }
    // Puts the controls in a scrolled area that keeps them at the size they have now: a panel
    // opened smaller than its controls need keeps all of them within reach. `upAndDownOnly`: the
    // window is as wide as the controls and their scroll bar, and they scroll only up and down.
    void scrollContent(bool upAndDownOnly = false);
    // Takes the controls out of the scrolled area again: they are laid out to the window.
    void unscrollContent();
    // Scrolls the controls, where they scroll, the least that brings `area` (in the controls'
    // coordinates) into view, its top left corner first where it does not fit.
    void scrollToShow(const QRect& area);
    // The room the scrolled area shows its controls in; invalid when they do not scroll.
    QSize scrolledView() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int handle_;
    QWidget* content_;
    bool sizeChangedHidden_ = false;
};

} // namespace ui::detail
