/*
 * Builds a chart window, fills its first graph with a sine trace and saves it as a metafile. The
 * file's first bytes are checked, a save into a missing folder must fail with a message, and the
 * wmf2svg converter must read the saved file and yield a polyline and both axis titles.
 */
#include "platform/process/launch.h"
#include "plotassist/plot_form.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as binary, so the metafile's bytes come back unchanged.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The chart saved as a metafile is one that another program reads: libwmf's converter turns
// it into a drawing with the trace and the axis titles.
TEST(PlotForm, SavedMetafileOpensInAnotherProgram) {
    TPlotForm form;
    form.resize(758, 476);
    form.show();
    QApplication::processEvents();
    QVector<double> x, y;
    // 400 points at x = 300 to 699, with y swinging 40 either side of 50.
    for (int i = 0; i < 400; ++i) {
        x << 300 + i;
        y << 50 + 40 * std::sin(i / 10.0);
    }
    form.chart()->graph(0)->setData(x, y);
    form.chart()->graph(0)->rescaleAxes();
    form.chart()->replot();

    // The folder name carries the process id, so runs in parallel do not share files.
    const fs::path dir = fs::temp_directory_path() / ("tracepad_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(form.saveMetafile((dir / "chart.wmf").string(), error)) << error;
    // The placeable key in the file's little-endian byte order, the same key the record test
    // checks as a whole number.
    EXPECT_EQ(readAll(dir / "chart.wmf").substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
    EXPECT_FALSE(form.saveMetafile((dir / "missing" / "chart.wmf").string(), error));
    EXPECT_NE(error.find("Could not create"), std::string::npos);

    // The converter's exit code and output show that the file is readable outside this program. It
    // is given 30000 as its time limit.
    const auto converted = launch::runAndWait(
        "wmf2svg", {"-o", (dir / "chart.svg").string(), (dir / "chart.wmf").string()}, 30000);
    ASSERT_TRUE(converted.started) << "wmf2svg (libwmf-bin) is installed by scripts/install-deps.sh";
    EXPECT_EQ(converted.exitCode, 0);
    const std::string svg = readAll(dir / "chart.svg");
    EXPECT_NE(svg.find("polyline"), std::string::npos);
    EXPECT_NE(svg.find("Abundance"), std::string::npos);
    EXPECT_NE(svg.find("m/z"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
