// The tab control: each page is a panel of the same resource with its own handle.
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/panels.h"

#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace ui::detail {

QWidget* createTabControl(Panel& panel, Control& c, QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    int handle = panel.handle, id = c.def.id;
    std::string resource = panel.resource;
    // Copies of the handle, id, resource and page lists, so the loop does not read through `c`
    // while pages are loaded.
    std::vector<int> pageIds = c.def.pages;
    std::vector<std::string> labels = c.def.pageLabels;
    for (std::size_t i = 0; i < pageIds.size(); ++i) {
        // A page that fails to load, or a control no longer found, is skipped. The control's
        // pages, and so its tab indices, can then number fewer than def.pages.
        int page = loadPanelInstance(handle, resource, pageIds[i], true);
        Panel* pagePanel = findPanel(page);
        Control* ctrl = findControl(handle, id);
        if (!pagePanel || !ctrl)
            continue;
        ctrl->pages.push_back(page);
        // Pages beyond the given labels take the page window's title as their label.
        QString label =
            i < labels.size() ? QString::fromStdString(labels[i]) : pagePanel->window->windowTitle();
        tabs->addTab(pagePanel->window, mnemonicText(label.toStdString()));
    }
    // The lambda captures the handle and id rather than pointers and looks the control up on each
    // signal, so a control that is gone yields no event. An index of -1, meaning no tabs, is
    // ignored.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [handle, id](int index) {
        Control* ctrl = findControl(handle, id);
        if (!ctrl || index < 0)
            return;
        ctrl->activePage = index;
        fireCtrl(handle, id, EVENT_ACTIVE_TAB_CHANGE, index);
    });
    return tabs;
}

namespace {
// The tab control hosting a page, and the page's index on it.
QTabWidget* hostOf(const Panel& page, int& index) {
    // Only panels marked as tab pages have a host. The index is the page's position in the
    // control's pages, which matches the tab index because pages and tabs are added and removed
    // together.
    Panel* parent = page.tabPage ? findPanel(page.parent) : nullptr;
    if (!parent)
        return nullptr;
    for (auto& [id, control] : parent->controls) {
        auto it = std::find(control->pages.begin(), control->pages.end(), page.handle);
        if (it != control->pages.end()) {
            index = static_cast<int>(it - control->pages.begin());
            return qobject_cast<QTabWidget*>(control->widget.data());
        }
    }
    return nullptr;
}
} // namespace

bool setTabPageShown(Panel& page, bool shown) {
    int index = -1;
    QTabWidget* tabs = hostOf(page, index);
    if (!tabs)
        return false;
    // Blocked so that hiding or showing a tab, even if this moves the current tab, fires no
    // EVENT_ACTIVE_TAB_CHANGE.
    QSignalBlocker block(tabs);
    tabs->setTabVisible(index, shown);
    return true;
}

int tabPageShown(const Panel& page) {
    int index = -1;
    QTabWidget* tabs = hostOf(page, index);
    // -1 when the panel is not a hosted page.
    return tabs ? (tabs->isTabVisible(index) ? 1 : 0) : -1;
}

void showTabPage(Control& c) {
    auto* tabs = qobject_cast<QTabWidget*>(c.widget.data());
    if (!tabs)
        return;
    // Brings the widget in line with activePage without firing the change event.
    QSignalBlocker block(tabs);
    tabs->setCurrentIndex(c.activePage);
}

} // namespace ui::detail

namespace ui {

using detail::Control;

namespace {
// `out` is set even on a type mismatch, but callers return before using it.
int tabControl(int panel, int control, Control*& out) {
    if (!detail::findPanel(panel))
        return UIE_INVALID_PANEL;
    out = detail::findControl(panel, control);
    if (!out)
        return UIE_INVALID_CONTROL;
    return out->def.kind == CtrlKind::Tab ? UIE_OK : UIE_TYPE_MISMATCH;
}
} // namespace

int getPanelHandleFromTabPage(int panel, int control, int pageIndex, int& pagePanel) {
    Control* c = nullptr;
    // Any nonzero status is returned, so the success path relies on UIE_OK being zero.
    if (int status = tabControl(panel, control, c))
        return status;
    if (pageIndex < 0 || pageIndex >= static_cast<int>(c->pages.size()))
        return UIE_INDEX_OUT_OF_RANGE;
    pagePanel = c->pages[pageIndex];
    return UIE_OK;
}

int getNumTabPages(int panel, int control, int& count) {
    Control* c = nullptr;
    if (int status = tabControl(panel, control, c))
        return status;
    count = static_cast<int>(c->pages.size());
    return UIE_OK;
}

int deleteTabPage(int panel, int control, int pageIndex, int count) {
    Control* c = nullptr;
    if (int status = tabControl(panel, control, c))
        return status;
    int pages = static_cast<int>(c->pages.size());
    if (pageIndex < 0 || pageIndex >= pages)
        return UIE_INDEX_OUT_OF_RANGE;
    // A negative or overrunning count runs to the last page. With 5 pages, index 3 and count 4,
    // the count becomes 2.
    if (count < 0 || pageIndex + count > pages)
        count = pages - pageIndex;
    // Handles are copied first because discarding a page removes it from c->pages.
    std::vector<int> doomed(c->pages.begin() + pageIndex, c->pages.begin() + pageIndex + count);
    if (auto* tabs = qobject_cast<QTabWidget*>(c->widget.data())) {
        QSignalBlocker block(tabs);
        // Removing at the same index each time works because the later tabs shift down into it.
        for (int i = 0; i < count; ++i)
            tabs->removeTab(pageIndex);
    }
    for (int page : doomed)
        discardPanel(page); // also removes the handle from the control
    // Looked up again, since discarding pages may have removed the control itself.
    c = detail::findControl(panel, control);
    if (c)
        c->activePage = std::clamp(c->activePage, 0, std::max(static_cast<int>(c->pages.size()) - 1, 0));
    return UIE_OK;
}

} // namespace ui
