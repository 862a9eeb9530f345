// Counts the plot widgets' paints and notes when the last one ended: the benchmarks of opening
// and phasing time a command from its start to the last pixel a user waits for.
#pragma once

#include <QEvent>
#include <QObject>

#include <chrono>

namespace bench_support {

class PlotPaintCounter : public QObject {
public:
    int paints = 0;
    std::chrono::steady_clock::time_point painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->inherits("QCustomPlot"))
            return false;
        watched->event(event);
        painted = std::chrono::steady_clock::now();
        ++paints;
        return true;
    }
};

} // namespace bench_support
