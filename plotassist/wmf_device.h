// A paint device that records what is painted on it as a Windows metafile (placeable header,
// then the standard 16-bit records: pens, brushes, fonts, polylines, polygons and text), so a
// chart drawn through QPainter can be saved or copied in the format other programs open.
#pragma once

#include <QPaintDevice>
#include <QSize>

#include <memory>
#include <string>

class WmfPaintEngine;

class WmfPaintDevice : public QPaintDevice {
public:
    // A device of `size` pixels at `dpi` dots per inch.
    explicit WmfPaintDevice(QSize size, int dpi = 96);
    ~WmfPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    // The whole metafile, valid once painting has ended.
    std::string bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    int dpi_;
    std::unique_ptr<WmfPaintEngine> engine_;
};
