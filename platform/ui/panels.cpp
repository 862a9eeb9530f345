// Loading, showing and discarding panels, and their attributes.
#include "platform/ui/panels.h"

#include "platform/ui/control_access.h"
#include "platform/ui/fitted_panels.h"
#include "platform/ui/menus.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panel_window.h"

#include <QApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace ui::detail {

QWidget* panelFrame(Panel& panel) {
    return panel.frame ? panel.frame.data() : panel.window.data();
}

void setPanelGeometry(Panel& panel, int top, int left, int width, int height) {
    if (!panel.window)
        return;
    ++panel.suppressEvents;
    auto* sub = qobject_cast<QMdiSubWindow*>(panel.frame.data());
    if (sub) {
        sub->move(left, top);
        // The sub-window's frame and title bar are its contents margins; the difference of the
        // two sizes is no measure of them before the sub-window has laid its widget out.
        const QMargins frame = sub->contentsMargins();
        panel.window->resize(width, height);
        sub->resize(QSize(width + frame.left() + frame.right(), height + frame.top() + frame.bottom())
                        .expandedTo(sub->minimumSizeHint()));
    } else {
        panel.place = QPoint(left, top);
        const QPoint at = panelOrigin(panel) + panel.place;
        panel.window->setGeometry(at.x(), at.y(), width, height);
    }
    --panel.suppressEvents;
}

QPoint panelPosition(Panel& panel) {
    return panelFrame(panel)->geometry().topLeft() - panelOrigin(panel);
}

int loadPanelInstance(int parent, const std::string& resourceFile, int panelId, bool tabPage) {
    if (parent != 0 && !findPanel(parent))
        return UIE_INVALID_PANEL;
    const ResourceDef* resource = findResource(resourceFile);
    if (!resource)
        return UIE_RESOURCE_NOT_FOUND;
    const PanelDef* def = nullptr;
    for (const PanelDef& p : resource->panels)
        if (p.id == panelId)
            def = &p;
    if (!def)
        return UIE_PANEL_NOT_FOUND;

    auto owned = std::make_unique<Panel>();
    owned->parent = parent;
    owned->tabPage = tabPage;
    owned->resource = resourceFile;
    owned->def = *def;
    owned->callback = def->callback;
    for (const ControlDef& cd : def->controls) {
        auto control = std::make_unique<Control>();
        control->def = cd;
        control->callback = cd.callback;
        initialiseControl(*control);
        owned->controls[cd.id] = std::move(control);
    }
    int handle = addPanel(std::move(owned));
    Panel& panel = *findPanel(handle);

    auto* window = new PanelWindow(handle, nullptr);
    panel.window = window;
    window->setObjectName(QString::fromStdString(def->name));
    window->setWindowTitle(QString::fromStdString(def->title));
    window->setAcceptDrops(def->acceptsDrops);
    if (!tabPage)
        placePanelWindow(panel);
    setPanelGeometry(panel, def->top, def->left, def->width, def->height);
    // Controls in resource order, so later ones lie above earlier ones.
    for (const ControlDef& cd : def->controls) {
        Control* control = findControl(handle, cd.id);
        if (control)
            createControlWidget(panel, *control, window->content());
    }
    if (def->menuBar != 0)
        loadMenuBar(handle, resourceFile, def->menuBar);
    return handle;
}

} // namespace ui::detail

namespace ui {

using detail::Panel;

int loadPanel(int parent, const std::string& resourceFile, int panelId) {
    return detail::loadPanelInstance(parent, resourceFile, panelId, false);
}

bool isValidPanel(int panel) {
    return detail::findPanel(panel) != nullptr;
}

namespace {
std::vector<std::function<bool(int)>>& displayHolds() {
    static std::vector<std::function<bool(int)>> holds;
    return holds;
}
} // namespace

PanelDisplayHold::PanelDisplayHold(std::function<bool(int panel)> shows) {
    displayHolds().push_back(std::move(shows));
}

PanelDisplayHold::~PanelDisplayHold() {
    displayHolds().pop_back();
    if (!displayHolds().empty())
        return;
    for (int handle : detail::allPanels())
        if (Panel* p = detail::findPanel(handle))
            p->heldBack = false;
}

int displayPanel(int panel) {
    Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    if (p->tabPage && detail::setTabPageShown(*p, true))
        return UIE_OK;
    if (p->parent == 0 && !p->tabPage && !displayHolds().empty() && !displayHolds().back()(panel) &&
        detail::panelFrame(*p)->isHidden()) {
        p->heldBack = true;
        return preparePanel(panel);
    }
    ++p->suppressEvents;
    detail::attachToMainWindow(*p);
    const detail::Panel* main = detail::mainPanelRecord();
    const bool plots = main && main->window && detail::plotShown(*main);
    // A panel first placed before any plot showed, shown again over the plots that show now.
    const bool placeAgain = p->shownOnce && p->placedWithoutPlots && plots && p->window->isHidden();
    bool placedAgain = false;
    if ((!p->shownOnce || placeAgain) && !p->frame && p->window->isWindow()) {
        const QPoint placed = placeAgain ? p->window->geometry().topLeft() : detail::panelOrigin(*p) + p->place;
        // The panel the command came from, and the ones it has opened already, stay in sight.
        // The first of the command's panels is the one it came from; the rest it opened.
        std::vector<QRect> related, openedWith, openedWithControls, originKeep;
        const std::vector<int>& command = detail::commandPanels();
        for (std::size_t k = 0; k < command.size(); ++k) {
            const Panel* r = detail::findPanel(command[k]);
            if (r && r != p && r->window && !r->frame && r->window->isWindow() && !r->window->isHidden() &&
                r->handle != mainPanel()) {
                related.push_back(r->window->frameGeometry());
                if (k == 0)
                    originKeep = detail::originKeepAreas(*r);
                if (k > 0) {
                    openedWith.push_back(related.back());
                    const std::vector<QRect> shown = detail::shownControlAreas(*r);
                    openedWithControls.insert(openedWithControls.end(), shown.begin(), shown.end());
                }
            }
        }
        const QRect beside =
            p->parent == 0 && !p->tabPage
                ? detail::placeInSight(*p, main, placed, related, openedWith, openedWithControls, originKeep)
                : QRect(placed, p->window->size());
        QRect at(placeAgain ? beside.topLeft() : detail::cascadedPosition(*p, beside.topLeft()), beside.size());
        p->placedWithoutPlots = !plots;
        placedAgain = placeAgain;
        // A cascade step never takes a panel off the screen.
        if (const QScreen* screen = p->window->screen(); screen &&
                                                         !screen->availableGeometry().contains(at) &&
                                                         screen->availableGeometry().contains(beside))
            at = beside;
        // Its controls scroll only up and down where their scroll bar leaves them whole; a panel
        // that lays itself out to a lower window is laid out to it once shown (below).
        if (at.size() != p->window->size() && p->leastHeight <= 0)
            p->window->scrollContent(at.width() > detail::controlsArea(*p).right() +
                                                      p->window->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        p->window->setGeometry(at);
    }
    // A panel the command shows, the first time or again, is one of the command's panels: those
    // it opens after it are placed clear of it.
    if (!p->frame && p->window->isWindow() && p->parent == 0 && !p->tabPage)
        detail::noteShownByCommand(panel);
    const bool first = !p->shownOnce;
    p->shownOnce = true;
    const QSize laidOut =
        first && p->leastHeight > 0 ? QSize(p->def.width, p->def.height) : p->window->size();
    p->window->show();
    // A panel that opens smaller than its controls opens scrolled to its command buttons, its
    // list's head in sight with them: now, and again once its window has settled (the window
    // manager may size it once more). So does one placed anew over the plots that show now.
    if (first || placedAgain) {
        const auto showCommands = [](Panel& shown) {
            detail::fitResultsToView(shown);
            shown.window->scrollToShow(detail::commandsToShow(shown));
        };
        showCommands(*p);
        QTimer::singleShot(0, p->window, [panel, showCommands] {
            if (Panel* shown = detail::findPanel(panel); shown && shown->window)
                showCommands(*shown);
        });
    }
    if (QWidget* frame = detail::panelFrame(*p); frame != p->window)
        frame->show();
    detail::panelFrame(*p)->raise();
    --p->suppressEvents;
    // A child window shown while another is maximised is maximised as it shows: that size is the
    // window area's doing, not the program's, so the panel hears of it as of a resize by the
    // user, once the command that shows it has finished setting the panel up.
    if (p->window->size() != laidOut)
        QTimer::singleShot(0, p->window, [panel] {
            if (const Panel* shown = detail::findPanel(panel);
                shown && shown->window && shown->window->isVisible())
                detail::firePanel(panel, EVENT_PANEL_SIZE);
        });
    return UIE_OK;
}

int setPanelLaidOutToWindow(int panel, int leastHeight) {
    Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    p->leastHeight = leastHeight;
    p->window->setMinimumHeight(leastHeight);
    return UIE_OK;
}

int fitPanelToWindow(int panel) {
    Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    p->window->unscrollContent();
    detail::firePanel(panel, EVENT_PANEL_SIZE, 0, 0, detail::Origin::Code);
    return UIE_OK;
}

int preparePanel(int panel) {
    Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    ++p->suppressEvents;
    detail::attachToMainWindow(*p);
    QWidget* frame = detail::panelFrame(*p);
    frame->ensurePolished();
    if (QLayout* layout = frame->layout())
        layout->activate();
    if (frame->isWindow())
        (void)frame->winId();
    // The move and resize events a widget gets when first shown: the graphs lay themselves out
    // and render into their buffers on these.
    QList<QWidget*> widgets = frame->findChildren<QWidget*>();
    widgets.prepend(frame);
    for (QWidget* w : widgets) {
        if (w->testAttribute(Qt::WA_PendingMoveEvent)) {
            QMoveEvent moved(w->pos(), w->pos());
            QCoreApplication::sendEvent(w, &moved);
            w->setAttribute(Qt::WA_PendingMoveEvent, false);
        }
        if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
            QResizeEvent resized(w->size(), QSize());
            QCoreApplication::sendEvent(w, &resized);
            w->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
    }
    --p->suppressEvents;
    return UIE_OK;
}

int hidePanel(int panel) {
    Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    if (p->tabPage && detail::setTabPageShown(*p, false))
        return UIE_OK;
    p->heldBack = false;
    detail::panelFrame(*p)->hide();
    return UIE_OK;
}

int discardPanel(int panel) {
    if (!detail::findPanel(panel))
        return UIE_INVALID_PANEL;
    for (int child : detail::childPanels(panel))
        discardPanel(child);
    detail::discardPanelMenuBars(panel);
    if (mainPanel() == panel) {
        detail::releaseToolWindows(panel);
        detail::detachMainPanel(panel);
    }
    std::unique_ptr<Panel> p = detail::takePanel(panel);
    // A tab page discarded on its own leaves its tab control.
    if (Panel* parent = detail::findPanel(p->parent)) {
        for (auto& [id, control] : parent->controls)
            std::erase(control->pages, panel);
    }
    for (auto& [id, control] : p->controls)
        if (control->timer)
            control->timer->stop();
    QWidget* frame = detail::panelFrame(*p);
    if (frame) {
        frame->hide();
        // Inside a callback the widget that raised the event may still be on the stack.
        if (detail::callbackDepth() > 0)
            frame->deleteLater();
        else
            delete frame;
    }
    return UIE_OK;
}

int installPanelCallback(int panel, PanelCallback cb, void* callbackData) {
    Panel* p = detail::findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    p->callback = cb;
    p->callbackData = callbackData;
    return UIE_OK;
}

int callPanelCallback(int panel, int event, int eventData1, int eventData2) {
    if (!detail::findPanel(panel))
        return UIE_INVALID_PANEL;
    return detail::firePanel(panel, event, eventData1, eventData2, detail::Origin::Code);
}

int panelIdOf(int panel) {
    Panel* p = detail::findPanel(panel);
    return p ? p->def.id : -1;
}

std::vector<std::string> droppedFiles(int panel) {
    Panel* p = detail::findPanel(panel);
    return p ? p->dropped : std::vector<std::string>();
}

int activePanel() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* window = dynamic_cast<detail::PanelWindow*>(w))
            return window->handle();
    if (auto* window = dynamic_cast<detail::PanelWindow*>(QApplication::activeWindow()))
        return window->handle();
    return 0;
}

int setPanelAttr(int panel, Attr attr, const Value& value) {
    Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    QWidget* frame = detail::panelFrame(*p);
    bool ok = true;
    if (attr == Attr::Title) {
        Value text = detail::convertTo(ValueType::String, value, ok);
        if (!ok)
            return UIE_TYPE_MISMATCH;
        p->window->setWindowTitle(QString::fromStdString(std::get<std::string>(text)));
        if (frame != p->window)
            frame->setWindowTitle(p->window->windowTitle());
        return UIE_OK;
    }
    Value number = detail::convertTo(ValueType::Int, value, ok);
    if (!ok)
        return UIE_TYPE_MISMATCH;
    int n = std::get<int>(number);
    QRect g = p->window->geometry();
    const QPoint at = detail::panelPosition(*p);
    const int top = at.y(), left = at.x();
    switch (attr) {
    case Attr::Top:
        detail::setPanelGeometry(*p, n, left, g.width(), g.height());
        return UIE_OK;
    case Attr::Left:
        detail::setPanelGeometry(*p, top, n, g.width(), g.height());
        return UIE_OK;
    case Attr::Width:
        detail::setPanelGeometry(*p, top, left, std::max(n, 1), g.height());
        return UIE_OK;
    case Attr::Height:
        detail::setPanelGeometry(*p, top, left, g.width(), std::max(n, 1));
        return UIE_OK;
    case Attr::Visible:
        return n ? displayPanel(panel) : hidePanel(panel);
    case Attr::Dimmed:
        // The panel's controls and menu bar, not the window itself: the panel's tool windows
        // (the consent panel over the dimmed main window) stay usable.
        p->window->content()->setEnabled(n == 0);
        if (QWidget* bar = p->window->menuWidget())
            bar->setEnabled(n == 0);
        return UIE_OK;
    case Attr::AcceptDrops:
        p->window->setAcceptDrops(n != 0);
        return UIE_OK;
    case Attr::BackColor: {
        QPalette palette = p->window->palette();
        palette.setColor(QPalette::Window, QColor((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF));
        p->window->setPalette(palette);
        p->window->setAutoFillBackground(true);
        return UIE_OK;
    }
    default:
        return UIE_TYPE_MISMATCH;
    }
}

int getPanelAttr(int panel, Attr attr, Value& out) {
    Panel* p = detail::findPanel(panel);
    if (!p || !p->window)
        return UIE_INVALID_PANEL;
    QWidget* frame = detail::panelFrame(*p);
    switch (attr) {
    case Attr::Title:
        out = p->window->windowTitle().toStdString();
        return UIE_OK;
    case Attr::Top:
        out = detail::panelPosition(*p).y();
        return UIE_OK;
    case Attr::Left:
        out = detail::panelPosition(*p).x();
        return UIE_OK;
    case Attr::Width:
        out = p->window->width();
        return UIE_OK;
    case Attr::Height:
        out = p->window->height();
        return UIE_OK;
    case Attr::Visible:
        if (int shown = detail::tabPageShown(*p); shown >= 0)
            out = shown;
        else
            out = frame->isHidden() && !p->heldBack ? 0 : 1;
        return UIE_OK;
    case Attr::Dimmed:
        out = p->window->content()->isEnabled() ? 0 : 1;
        return UIE_OK;
    case Attr::AcceptDrops:
        out = p->window->acceptDrops() ? 1 : 0;
        return UIE_OK;
    case Attr::BackColor: {
        QColor c = p->window->palette().color(QPalette::Window);
        out = (c.red() << 16) | (c.green() << 8) | c.blue();
        return UIE_OK;
    }
    default:
        return UIE_TYPE_MISMATCH;
    }
}

} // namespace ui

namespace ui::detail {

QWidget* panelWidget(int panel) {
    Panel* p = findPanel(panel);
    return p ? p->window.data() : nullptr;
}

QWidget* controlWidget(int panel, int control) {
    Control* c = findControl(panel, control);
    return c ? c->widget.data() : nullptr;
}

} // namespace ui::detail
