// Where windows open, as rectangles: the program's main window with a plot window in it on two
// screens, under a window manager that puts a 20-pixel title bar and a 5-pixel bottom border
// around each window.
#include "platform/ui/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.left() << "," << r.top() << " " << r.width() << "x" << r.height() << ")";
}

namespace {

const QMargins kFrame(1, 20, 1, 5);

std::string show(const QRect& r) {
    std::ostringstream os;
    PrintTo(r, &os);
    return os.str();
}

// The main window's client area at (40, 40), 1000 x 700, with its menu bar, and the plot window
// (900 x 585 with its own title bar) in its child-window area.
ui::PlacementScene programScene(QSize screen) {
    ui::PlacementScene s;
    s.desk = QRect(QPoint(0, 0), screen);
    s.frame = kFrame;
    s.owner = QRect(40, 40, 1000, 700).marginsAdded(kFrame);
    s.ownerClientTop = 40 + 25;
    s.plots = {QRect(44, 137, 910, 585)};
    // Its x axis and read-outs along its bottom, its y axis along its left edge.
    s.readouts = {QRect(44, 612, 910, 110), QRect(44, 137, 90, 585)};
    return s;
}

// A window of the program as its resource gives it: the client area's size and whether the
// user may resize it; every one is asked for at its resource place over the plot, its controls
// scrolling when it opens smaller, as the program asks for its panels.
struct Listed {
    const char* name;
    QSize size;
    bool resizable;
};

const Listed kListed[] = {
    {"Peak List", {1000, 460}, true},           {"Peaks Found", {720, 500}, true},
    {"Mass Domain", {760, 520}, true},          {"Manual Phasing Control", {920, 620}, false},
    {"optimisation panel", {1060, 700}, false}, {"TTB", {1010, 720}, true},
    {"Phase Manual", {460, 330}, false},        {"PHASE", {580, 510}, false},
    {"remote panel", {1080, 770}, true},        {"HD panel", {860, 700}, true},
    {"HD lookup table", {900, 420}, true},      {"Batch TTB", {970, 470}, true},
};

constexpr int kScrollBar = 15;

ui::WindowRequest requestFor(const Listed& w) {
    ui::WindowRequest r;
    r.at = QPoint(40 + 30, 65 + 30);
    r.size = w.size;
    r.resizable = w.resizable;
    r.scrolls = true;
    r.minimum = ui::kLeastSizedWindow;
    r.scrollBar = kScrollBar;
    return r;
}

class ListedWindows : public ::testing::TestWithParam<QSize> {};

// On either screen every listed window lies with its frame on the screen, never covers the plot's
// read-outs and axes or the main window's menu bar, and covers the plot's trace only shown whole
// (else sized to the room beside them, its controls scrolling); it keeps at least its minimum
// size; sized in one direction only, it is given a scroll bar's breadth more in the other where
// there is room.
TEST_P(ListedWindows, OpenOnTheScreenClearOfThePlot) {
    const ui::PlacementScene scene = programScene(GetParam());
    const QRect menu(scene.owner.topLeft(), QPoint(scene.owner.right(), scene.ownerClientTop - 1));
    for (const Listed& w : kListed) {
        const QRect at = ui::placeWindow(scene, requestFor(w));
        const QRect frame = at.marginsAdded(kFrame);
        EXPECT_TRUE(scene.desk.contains(frame)) << w.name << " " << show(frame);
        if (at.size() != w.size)
            EXPECT_FALSE(frame.intersects(scene.plots[0])) << w.name << " cut over the plot " << show(frame);
        for (const QRect& k : {scene.readouts[0], scene.readouts[1], menu})
            EXPECT_FALSE(frame.intersects(k)) << w.name << " " << show(frame) << " over " << show(k);
        EXPECT_GE(at.width(), ui::kLeastSizedWindow.width()) << w.name;
        EXPECT_GE(at.height(), ui::kLeastSizedWindow.height()) << w.name;
        const bool narrower = at.width() < w.size.width(), lower = at.height() < w.size.height();
        EXPECT_LE(at.width(), w.size.width() + (lower && !narrower ? kScrollBar : 0)) << w.name;
        EXPECT_LE(at.height(), w.size.height() + (narrower && !lower ? kScrollBar : 0)) << w.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ListedWindows, ::testing::Values(QSize(1600, 1000), QSize(1280, 800)));

TEST(WindowPlacement, TheFrameCountsAtTheScreensEdges) {
    ui::PlacementScene s;
    s.desk = QRect(0, 0, 1600, 1000);
    s.frame = kFrame;
    struct Case {
        const char* what;
        QPoint at;
        QSize size;
        bool resizable;
        QRect expected; // client geometry
    } cases[] = {
        {"where it is asked for", {200, 300}, {400, 300}, false, {200, 300, 400, 300}},
        {"bottom and right borders on the screen", {600, 555}, {1000, 460}, false, {599, 535, 1000, 460}},
        {"right border on the screen", {700, 100}, {1000, 460}, false, {599, 100, 1000, 460}},
        {"title bar on the screen", {-50, -10}, {300, 200}, false, {1, 20, 300, 200}},
        {"larger than the screen keeps its title bar on it",
         {30, 30},
         {1700, 1100},
         false,
         {1, 20, 1700, 1100}},
        {"larger than the screen and resizable is sized to it",
         {30, 30},
         {1700, 1100},
         true,
         {1, 20, 1598, 975}},
    };
    for (const Case& c : cases) {
        ui::WindowRequest r;
        r.at = c.at;
        r.size = c.size;
        r.resizable = c.resizable;
        r.minimum = ui::kLeastSizedWindow;
        EXPECT_EQ(ui::placeWindow(s, r), c.expected) << c.what;
    }
}

// A window with no room beside the plot that the trace's room holds opens whole over the trace;
// one that the screen holds whole nowhere clear of the read-outs, the axes and the menu bar is
// sized to the free room beside the plot.
TEST(WindowPlacement, AWindowWithNoRoomBesideThePlotIsSizedToTheFreeArea) {
    const ui::PlacementScene scene = programScene({1600, 1000});
    const QRect menu(scene.owner.topLeft(), QPoint(scene.owner.right(), scene.ownerClientTop - 1));
    ui::WindowRequest r = requestFor(kListed[0]); // Peak List, 1000 x 460
    const QRect whole = ui::placeWindow(scene, r);
    EXPECT_EQ(whole.size(), QSize(1000, 460));
    for (const QRect& k : {scene.readouts[0], scene.readouts[1], menu})
        EXPECT_FALSE(whole.marginsAdded(kFrame).intersects(k)) << show(whole) << " over " << show(k);

    r.size = QSize(1000, 600);
    r.scrollBar = 0;
    const QRect at = ui::placeWindow(scene, r);
    EXPECT_LT(at.width(), 1000);
    EXPECT_EQ(at.height(), 600) << "only as much smaller as the room needs";
    EXPECT_GT(at.left(), scene.plots[0].right()) << show(at);
    // Narrower, it is a scroll bar higher, so that the bar hides none of its rows.
    r.scrollBar = kScrollBar;
    EXPECT_EQ(ui::placeWindow(scene, r), QRect(at.topLeft(), QSize(at.width(), 600 + kScrollBar)));

    // A window of a fixed layout whose controls scroll is sized as a resizable one is.
    r.resizable = false;
    EXPECT_EQ(ui::placeWindow(scene, r).size(), QSize(at.width(), 600 + kScrollBar));

    // Neither resizable nor scrolling, it keeps its size and covers as little of the plot as it can.
    r.scrolls = false;
    const QRect fixed = ui::placeWindow(scene, r);
    EXPECT_EQ(fixed.size(), QSize(1000, 600));
    EXPECT_TRUE(scene.desk.contains(fixed.marginsAdded(kFrame)));
}

// A window opened from another opens beside it, not over it; beside a window of the same
// command that fills the room beside the plot, a resizable one takes the room that is left.
TEST(WindowPlacement, AWindowOpenedFromAnotherOpensBesideIt) {
    ui::PlacementScene scene = programScene({1600, 1000});
    ui::WindowRequest first = requestFor(kListed[5]); // TTB
    const QRect ttb = ui::placeWindow(scene, first);
    scene.related = {ttb.marginsAdded(kFrame)};
    ui::WindowRequest batch;
    batch.at = scene.related[0].topLeft() + QPoint(90, 110);
    batch.size = QSize(970, 470);
    batch.resizable = true;
    batch.minimum = ui::kLeastSizedWindow;
    const QRect at = ui::placeWindow(scene, batch).marginsAdded(kFrame);
    EXPECT_FALSE(at.intersects(scene.related[0])) << "Batch TTB " << show(at) << " over TTB " << show(ttb);
    EXPECT_FALSE(at.intersects(scene.plots[0])) << show(at);
    EXPECT_TRUE(scene.desk.contains(at)) << show(at);
}

// The phasing panels as a user opens them: PHASE over the plot, then from it the manual control
// and Phase Manual together. On either screen none covers the plots' read-outs and axes or the
// menu bar, and Phase Manual covers neither panel it came with; on the smaller screen PHASE opens
// whole over the plot's trace, and the manual control, whole nowhere, over the trace and PHASE.
TEST_P(ListedWindows, PhasingPanelsCoverNoAxisOrReadOut) {
    ui::PlacementScene scene = programScene(GetParam());
    const QRect menu(scene.owner.topLeft(), QPoint(scene.owner.right(), scene.ownerClientTop - 1));
    std::vector<QRect> coverLast = scene.readouts;
    coverLast.push_back(menu);
    const auto place = [&](const Listed& w) {
        const QRect frame = ui::placeWindow(scene, requestFor(w)).marginsAdded(kFrame);
        EXPECT_TRUE(scene.desk.contains(frame)) << w.name << " " << show(frame);
        for (const QRect& k : coverLast)
            EXPECT_FALSE(frame.intersects(k)) << w.name << " " << show(frame) << " over " << show(k);
        scene.related.push_back(frame);
        return frame;
    };
    const QRect phase = place(kListed[7]);
    EXPECT_TRUE(!phase.intersects(scene.plots[0]) || phase.size() == kListed[7].size.grownBy(kFrame))
        << "PHASE cut over the plot " << show(phase);
    const QRect manual = place(kListed[3]);
    EXPECT_FALSE(GetParam().width() >= 1600 && manual.intersects(scene.plots[0])) << show(manual);
    const QRect phaseman = place(kListed[6]);
    EXPECT_FALSE(phaseman.intersects(phase)) << show(phaseman);
    EXPECT_FALSE(phaseman.intersects(manual)) << show(phaseman);
}

} // namespace
