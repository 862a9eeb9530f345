// The main window: the main panel hosts an MDI area under its own controls, and top-level
// panels loaded as its children become cascaded child windows there.
#include "platform/ui/child_area.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <vector>

namespace ui::detail {

namespace {
int& mainHandle() {
    static int handle = 0;
    return handle;
}

// The shown top-level panels other than `panel` and the main panel.
std::vector<const Panel*> shownToolPanels(const Panel& panel) {
    std::vector<const Panel*> shown;
    for (int handle : allPanels()) {
        const Panel* other = findPanel(handle);
        if (other && other != &panel && other->window && !other->frame && !other->tabPage &&
            other->window->isWindow() && !other->window->isHidden() && other->handle != mainHandle())
            shown.push_back(other);
    }
    return shown;
}
} // namespace

void placePanelWindow(Panel& panel) {
    Panel* parent = findPanel(panel.parent);
    if (!parent || !parent->window)
        return; // a top-level window
    if (parent->handle == mainHandle() && parent->mdiArea) {
        QMdiSubWindow* sub = parent->mdiArea->addSubWindow(panel.window);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        // Hidden until displayed: a child window loaded while the main window is hidden would
        // otherwise appear with it when it is shown again.
        sub->hide();
        panel.frame = sub;
        return;
    }
    panel.window->setParent(parent->window->content());
    panel.window->setWindowFlags(Qt::Widget);
}

void attachToMainWindow(Panel& panel) {
    if (panel.parent != 0 || panel.tabPage || panel.frame || !panel.window || panel.handle == mainHandle())
        return;
    const Panel* main = findPanel(mainHandle());
    if (!main || !main->window || panel.window->parentWidget() == main->window)
        return;
    const QRect geometry = panel.window->geometry();
    const bool shown = !panel.window->isHidden();
    panel.window->setParent(main->window, Qt::Tool);
    panel.window->setGeometry(geometry);
    if (shown)
        panel.window->show();
}

void releaseToolWindows(int mainPanel) {
    const Panel* main = findPanel(mainPanel);
    if (!main || !main->window)
        return;
    for (int handle : allPanels()) {
        Panel* p = findPanel(handle);
        if (p && p != main && p->window && !p->frame && p->window->isWindow() &&
            p->window->parentWidget() == main->window)
            p->window->setParent(nullptr, p->window->windowFlags());
    }
}

std::vector<QRect> shownToolPanelFrames(const Panel& panel) {
    std::vector<QRect> frames;
    for (const Panel* other : shownToolPanels(panel))
        frames.push_back(other->window->frameGeometry());
    return frames;
}

std::vector<QRect> shownToolPanelButtons(const Panel& panel) {
    std::vector<QRect> buttons;
    for (const Panel* other : shownToolPanels(panel)) {
        const std::vector<QRect> shown = shownControlAreas(*other, true);
        buttons.insert(buttons.end(), shown.begin(), shown.end());
    }
    return buttons;
}

QPoint cascadedPosition(const Panel& panel, QPoint at) {
    constexpr int kStep = 24;
    const std::vector<const Panel*> shown = shownToolPanels(panel);
    // Bounded: a screen holds only so many steps, and a pile of equal panels must end.
    for (int round = 0; round < 64; ++round) {
        bool taken = false;
        for (const Panel* other : shown) {
            if ((other->window->geometry().topLeft() - at).manhattanLength() < kStep / 2) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return at;
        at += QPoint(kStep, kStep);
    }
    return at;
}

QPoint panelOrigin(const Panel& panel) {
    if (panel.parent != 0 || panel.tabPage || panel.handle == mainHandle())
        return {};
    const Panel* main = findPanel(mainHandle());
    if (!main || !main->window)
        return {};
    return main->window->content()->mapToGlobal(QPoint(0, 0));
}

const Panel* mainPanelRecord() {
    return findPanel(mainHandle());
}

void detachMainPanel(int panel) {
    if (mainHandle() == panel)
        mainHandle() = 0;
}

} // namespace ui::detail

namespace ui {

int setMainPanel(int panel) {
    if (panel == 0) {
        detail::mainHandle() = 0;
        return UIE_OK;
    }
    detail::Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    if (!p->mdiArea) {
        auto* area = new QMdiArea(p->window->content());
        area->setGeometry(p->window->content()->rect().adjusted(0, p->def.childAreaTop, 0, 0));
        area->lower(); // the panel's own controls stay above the child windows' area
        area->show();
        p->mdiArea = area;
        // Focus moving between child windows reaches their panels as lost and got focus.
        auto previous = std::make_shared<int>(0);
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [previous](QMdiSubWindow* sub) {
            auto* window = sub ? dynamic_cast<detail::PanelWindow*>(sub->widget()) : nullptr;
            int now = window ? window->handle() : 0;
            if (now == *previous)
                return;
            int before = *previous;
            *previous = now;
            if (before)
                detail::firePanel(before, EVENT_LOST_FOCUS);
            if (now)
                detail::firePanel(now, EVENT_GOT_FOCUS);
        });
    }
    detail::mainHandle() = panel;
    return UIE_OK;
}

int mainPanel() {
    return detail::mainHandle();
}

int getChildAreaSize(int& width, int& height) {
    width = height = 0;
    detail::Panel* p = detail::findPanel(detail::mainHandle());
    if (!p || !p->mdiArea)
        return UIE_INVALID_PANEL;
    if (p->window && p->window->isVisible()) {
        const QSize room = p->mdiArea->viewport()->size();
        width = room.width();
        height = room.height();
    }
    return UIE_OK;
}

int getPanelFrameSize(int panel, int& width, int& height) {
    width = height = 0;
    detail::Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    QSize size = p->window->size();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p->frame.data())) {
        // Before the sub-window has laid its widget out its own size says nothing: its frame
        // and title bar are its contents margins.
        const QMargins frame = sub->contentsMargins();
        size =
            QSize(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom())
                .expandedTo(sub->minimumSizeHint());
    } else if (p->window->isWindow()) {
        size = p->window->frameGeometry().size();
    }
    width = size.width();
    height = size.height();
    return UIE_OK;
}

int cascadeChildWindows() {
    detail::Panel* p = detail::findPanel(detail::mainHandle());
    if (!p || !p->mdiArea)
        return UIE_INVALID_PANEL;
    p->mdiArea->cascadeSubWindows();
    return UIE_OK;
}

} // namespace ui
