/*
 * Records a chart painted through QPainter as Windows metafile bytes. WmfPaintDevice reports its
 * size and resolution to Qt and hands out a WmfPaintEngine. The engine keeps the painter state
 * passed to updateState and maps each primitive through the current transform. It selects a new
 * pen, brush or font only when that object's description changes, and it writes all records into a
 * WmfRecords. begin starts a fresh record list, and end turns it into the bytes that
 * WmfPaintDevice::bytes returns.
 */
#include "plotassist/wmf_device.h"

#include "plotassist/wmf_records.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace {

// Packs the colour as 0x00BBGGRR and drops alpha: pure red (255, 0, 0) becomes 0x000000FF.
uint32_t colorref(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

int16_t clampCoordinate(double v) {
    // Rounds to the nearest integer and clamps into the 16-bit range the records hold, so 40000.6
    // becomes 32767 instead of wrapping.
    return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

} // namespace

// Turns QPainter's drawing into metafile records. Every primitive arrives in the painter's
// logical coordinates and is mapped through the current transform here, so translated and
// rotated text (an axis title) keep their place.
class WmfPaintEngine : public QPaintEngine {
public:
    WmfPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice* device) override {
        size_ = QSize(device->width(), device->height());
        // Each paint starts from empty records, so the same device can be painted again. The
        // window equals the device size, so one pixel is one logical unit.
        records_ = WmfRecords();
        records_.setMapModeAnisotropic();
        records_.setWindow(0, 0, static_cast<int16_t>(size_.width()), static_cast<int16_t>(size_.height()));
        records_.setTransparentBackground();
        records_.setTextAlignBaseline();
        // -1 marks that no object is selected yet, so the first usePen, useBrush and useFont calls
        // always create one.
        pen_ = brush_ = font_ = -1;
        penKey_.clear();
        brushKey_.clear();
        fontKey_.clear();
        return true;
    }

    bool end() override {
        bytes_ =
            records_.finish(static_cast<int16_t>(size_.width()), static_cast<int16_t>(size_.height()), dpi_);
        return true;
    }

    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
        if (state.state() & DirtyPen)
            qpen_ = state.pen();
        if (state.state() & DirtyBrush)
            qbrush_ = state.brush();
        if (state.state() & DirtyFont)
            qfont_ = state.font();
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        std::vector<WmfPoint> pts = mapped(points, count);
        if (mode == PolylineMode) {
            if (usePen())
                records_.polyline(pts);
            return;
        }
        // Both are called before the test so that the null pen or the hollow brush gets selected
        // when only one of fill and outline applies. Short-circuiting would leave the previous
        // object selected.
        const bool filled = useBrush();
        const bool outlined = usePen();
        if (filled || outlined)
            records_.polygon(pts);
    }

    void drawPath(const QPainterPath& path) override {
        for (const QPolygonF& poly : path.toSubpathPolygons()) {
            // Only a closed subpath of three or more points drawn with a brush is filled.
            // Everything else is stroked as an open line.
            const bool closed = poly.size() > 2 && poly.isClosed();
            drawPolygon(poly.constData(), static_cast<int>(poly.size()),
                        closed && qbrush_.style() != Qt::NoBrush ? OddEvenMode : PolylineMode);
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& textItem) override {
        const std::string text = textItem.text().toStdString();
        if (text.empty())
            return;
        const QPointF at = transform_.map(p);
        // This is the transform's rotation in degrees. It is negated for the escapement, which
        // turns counterclockwise while Qt's y axis points down. Example: a title rotated by -90
        // has m11 = 0 and m12 = -1, so angle = -90 and the font gets an escapement of 900.
        const double angle = std::atan2(transform_.m12(), transform_.m11()) * 180.0 / M_PI;
        useFont(textItem.font(), -angle);
        // Text takes the pen's colour, as QPainter draws text with the pen.
        records_.setTextColor(colorref(qpen_.color()));
        records_.textOut(clampCoordinate(at.x()), clampCoordinate(at.y()), text);
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {
        // Pictures are left out: the metafile holds the chart's lines and text.
    }

    Type type() const override { return QPaintEngine::User; }

    std::string bytes_;
    int dpi_ = 96;

private:
    std::vector<WmfPoint> mapped(const QPointF* points, int count) const {
        std::vector<WmfPoint> pts(static_cast<std::size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            const QPointF q = transform_.map(points[i]);
            pts[static_cast<std::size_t>(i)] = {clampCoordinate(q.x()), clampCoordinate(q.y())};
        }
        return pts;
    }

    // Selects a pen like the painter's; false when nothing is to be stroked.
    bool usePen() {
        if (qpen_.style() == Qt::NoPen || qpen_.color().alpha() == 0) {
            // The null pen is selected rather than skipped, so a polygon filled afterwards draws
            // no outline with the previous pen.
            select(pen_, penKey_, "nopen", [this] { return records_.createPen(5, 0, 0); }); // PS_NULL
            return false;
        }
        // The pen width is scaled by the transform's horizontal scale and kept at least 1, so a
        // zero-width cosmetic pen becomes one unit wide.
        const int width = std::max(1, static_cast<int>(std::lround(qpen_.widthF() * transform_.m11())));
        // Dashed and dotted lines keep their pattern; every other style, including dash-dot, is
        // drawn solid.
        const uint16_t style = qpen_.style() == Qt::DashLine ? 1 : qpen_.style() == Qt::DotLine ? 2 : 0;
        const std::string key = std::to_string(style) + "/" + std::to_string(width) + "/" +
                                std::to_string(colorref(qpen_.color()));
        select(pen_, penKey_, key, [&] {
            return records_.createPen(style, static_cast<int16_t>(width), colorref(qpen_.color()));
        });
        return true;
    }

    // Selects a brush like the painter's; false when nothing is filled.
    bool useBrush() {
        const bool hollow = qbrush_.style() == Qt::NoBrush || qbrush_.color().alpha() == 0;
        const std::string key = hollow ? "hollow" : std::to_string(colorref(qbrush_.color()));
        // Style 1 is hollow and 0 is solid, so any other Qt brush pattern is filled with its plain
        // colour.
        select(brush_, brushKey_, key,
               [&] { return records_.createBrush(hollow ? 1 : 0, colorref(qbrush_.color())); });
        return !hollow;
    }

    void useFont(const QFont& font, double angleDegrees) {
        const QFontInfo info(font);
        // Example: a 9-point font at 96 dpi gives lround(9 * 96 / 72) = 12 pixels.
        const int pixels = font.pixelSize() > 0
                               ? font.pixelSize()
                               : static_cast<int>(std::lround(font.pointSizeF() * dpi_ / 72.0));
        const auto escapement = static_cast<int16_t>(std::lround(angleDegrees * 10));
        const auto weight = static_cast<int16_t>(font.bold() ? 700 : 400);
        const std::string face = font.family().toStdString();
        const std::string key = std::to_string(pixels) + "/" + std::to_string(escapement) + "/" +
                                std::to_string(weight) + "/" + std::to_string(font.italic()) + "/" + face;
        select(font_, fontKey_, key, [&] {
            // The height is passed as a negative number, so the size is read as character height
            // rather than cell height.
            return records_.createFont(static_cast<int16_t>(-pixels), escapement, weight, font.italic(),
                                       face);
        });
    }

    // Replaces the selected object of one kind when its description changes: the new object is
    // made and selected before the old one is deleted, so the table stays small.
    template <typename Make>
    void select(int& index, std::string& current, const std::string& key, Make make) {
        // A key that matches the current one reuses the selected object. A first call, with index
        // -1, always creates one.
        if (index >= 0 && key == current)
            return;
        const int made = make();
        records_.selectObject(made);
        // The freed index goes to the next object created, since WmfRecords hands out the lowest
        // free slot. Example: with the pen at 0 and the brush at 1, a new pen takes 2 and 0 is
        // deleted, so the next new object takes 0.
        if (index >= 0)
            records_.deleteObject(index);
        index = made;
        current = key;
    }

    WmfRecords records_;
    QSize size_;
    QTransform transform_;
    QPen qpen_;
    QBrush qbrush_;
    QFont qfont_;
    // These are the table indexes of the selected pen, brush and font. The keys hold the
    // descriptions they were made from.
    int pen_ = -1, brush_ = -1, font_ = -1;
    std::string penKey_, brushKey_, fontKey_;
};

WmfPaintDevice::WmfPaintDevice(QSize size, int dpi)
    : size_(size), dpi_(dpi), engine_(std::make_unique<WmfPaintEngine>()) {
    engine_->dpi_ = dpi;
}

WmfPaintDevice::~WmfPaintDevice() = default;

QPaintEngine* WmfPaintDevice::paintEngine() const {
    return engine_.get();
}

std::string WmfPaintDevice::bytes() const {
    return engine_->bytes_;
}

int WmfPaintDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // Millimetres are worked out from pixels: 800 pixels at 96 dpi gives 800 * 254 / 960 = 211
        // after integer division.
        return size_.width() * 254 / (dpi_ * 10);
    case PdmHeightMM:
        return size_.height() * 254 / (dpi_ * 10);
    case PdmNumColors:
        return 0xFFFFFF;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi_;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}
