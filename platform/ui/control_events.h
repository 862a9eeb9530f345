// Turns mouse, focus and key events of a control's widget into control events.
#pragma once

#include <QObject>

namespace ui::detail {

class ControlEventFilter : public QObject {
public:
    ControlEventFilter(int panel, int control, QObject* parent);
    // Installs a filter on `widget` (and its viewport or line edit, where events land).
    static void install(int panel, int control, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int panel_;
    int control_;
};

} // namespace ui::detail
