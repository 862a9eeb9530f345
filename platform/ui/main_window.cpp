// The main window: the main panel hosts an MDI area under its own controls, and top-level
// panels loaded as its children become cascaded child windows there.
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace ui::detail {

namespace {
int& mainHandle() {
    static int handle = 0;
    return handle;
}
} // namespace

void placePanelWindow(Panel& panel) {
    Panel* parent = findPanel(panel.parent);
    if (!parent || !parent->window)
        return; // a top-level window
    if (parent->handle == mainHandle() && parent->mdiArea) {
        QMdiSubWindow* sub = parent->mdiArea->addSubWindow(panel.window);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        panel.frame = sub;
        return;
    }
    panel.window->setParent(parent->window->content());
    panel.window->setWindowFlags(Qt::Widget);
}

QPoint panelOrigin(const Panel& panel) {
    if (panel.parent != 0 || panel.tabPage || panel.handle == mainHandle())
        return {};
    const Panel* main = findPanel(mainHandle());
    if (!main || !main->window)
        return {};
    return main->window->content()->mapToGlobal(QPoint(0, 0));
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
        area->setGeometry(p->window->content()->rect());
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

int cascadeChildWindows() {
    detail::Panel* p = detail::findPanel(detail::mainHandle());
    if (!p || !p->mdiArea)
        return UIE_INVALID_PANEL;
    p->mdiArea->cascadeSubWindows();
    return UIE_OK;
}

} // namespace ui
