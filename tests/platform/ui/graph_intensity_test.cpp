// Intensity plots of the graph control: cells drawn in the colour of their value, the cells above
// the colour map's last entry in the colour given for them.
#include "platform/ui/control_access.h"
#include "platform/ui/graph.h"
#include "platform/ui/graph_widget.h"
#include "support/gui/ui_test_resource.h"

#include <QCoreApplication>
#include <QImage>
#include <qcustomplot.h>

#include <gtest/gtest.h>

namespace {

// Cell 0 holds 0, which sits exactly on the first entry, so that cell must take the first entry's
// colour unchanged.
TEST(GraphIntensity, CellsTakeTheirColoursAndTheTopCellTheAboveColour) {
    const int panel = ui::loadPanel(0, kTestUir, TP_MAIN);
    ui::displayPanel(panel);
    const double z[] = {0, 5, 10, 2}; // 2 columns, 2 rows: (0,0) 0, (1,0) 5, (0,1) 10, (1,1) 2
    // Entries rise by value; the cell holding 10 lies past the last entry at 8, so it takes the
    // separate colour passed to plotIntensity rather than the last entry's.
    const std::vector<ui::ColorMapEntry> colors = {{0, 0xFFFFFF}, {4, 0x0000FF}, {8, 0xFF0000}};
    const int plot = ui::plotIntensity(panel, TP_GRAPH, z, 2, 2, colors, 0x800000, true);
    ASSERT_GT(plot, 0);
    const std::vector<ui::PlotInfo> plots = ui::graphPlots(panel, TP_GRAPH);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].kind, ui::PlotKind::Intensity);
    EXPECT_EQ(plots[0].pointCount, 4);

    auto* widget = qobject_cast<ui::GraphWidget*>(ui::detail::controlWidget(panel, TP_GRAPH));
    auto* surface = qobject_cast<QCustomPlot*>(widget->plotSurface());
    ASSERT_NE(surface, nullptr);
    surface->resize(400, 300);
    surface->replot();
    const QImage image = surface->toPixmap(400, 300).toImage();
    // Maps a data coordinate to a pixel through the replotted axes, then masks off the alpha byte
    // so results compare with plain 0xRRGGBB numbers.
    auto colourAt = [&](double x, double y) {
        const QPoint p(static_cast<int>(surface->xAxis->coordToPixel(x)),
                       static_cast<int>(surface->yAxis->coordToPixel(y)));
        return image.pixelColor(p).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(colourAt(0, 0), 0xFFFFFFu) << "an empty cell is white";
    EXPECT_EQ(colourAt(0, 1), 0x800000u) << "above the last entry";
    // 5 lies between the entries at 4 and 8, so the cell's colour blends the two; only the
    // presence of both red and blue is checked, not exact amounts.
    const QRgb between = colourAt(1, 0); // 5: between blue (4) and red (8)
    EXPECT_GT(qRed(between), 0);
    EXPECT_GT(qBlue(between), 0);

    const std::vector<ui::ColorMapEntry> descending = {{4, 0}, {1, 0}};
    // A colour map whose values fall is refused, and so is a zero column count, with the same
    // error.
    EXPECT_EQ(ui::plotIntensity(panel, TP_GRAPH, z, 2, 2, descending, 0, true), ui::UIE_INVALID_ARGUMENT);
    EXPECT_EQ(ui::plotIntensity(panel, TP_GRAPH, z, 0, 2, colors, 0, true), ui::UIE_INVALID_ARGUMENT);
    ui::discardPanel(panel);
}

} // namespace
