/*
 * Checks the trace request service. The DDE_Send_* helpers write arrays as blank-terminated printf
 * text. DDE_Callback answers a topic and item from TraceSources, which holds the last drawn screen
 * arrays, the current spectrum record and its shown point range. Each reply ends in one NUL, or
 * there is no reply at all. The fixture's record has 20 points whose values equal their indices.
 */
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/trace_service/trace_replies.h"
#include "analysis/workbench/trace_service/trace_requests.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The reply's text, checked to end in exactly one NUL that counts in its size.
std::string textOf(const std::optional<std::string>& reply) {
    EXPECT_TRUE(reply.has_value());
    if (!reply)
        return {};
    EXPECT_FALSE(reply->empty());
    EXPECT_EQ(reply->back(), '\0');
    // The first NUL being the last byte means the text holds no NUL of its own.
    EXPECT_EQ(reply->find('\0'), reply->size() - 1);
    return reply->substr(0, reply->size() - 1);
}

TEST(TraceReplies, ValuesAreBlankTerminatedInPrintfForm) {
    // Each real is printf's "%f" of the single-precision value.
    const float values[] = {1.5f, -0.1f, 123456.789f, 1e-7f, 3.4e38f};
    std::string reply;
    DDE_Send_Data_Single(reply, values, 5, true);
    std::string expected;
    for (float v : values) {
        char text[64];
        std::snprintf(text, sizeof text, "%f ", static_cast<double>(v));
        expected += text;
    }
    EXPECT_EQ(reply, expected);

    std::string reversed;
    const double doubles[] = {1.0, 2.0, 1000000.0};
    // false sends the array back to front.
    DDE_Send_Data_Double(reversed, doubles, 3, false);
    EXPECT_EQ(reversed, "1000000.000000 2.000000 1.000000 ");

    std::string ints;
    const int counts[] = {7, -3};
    // DDE_Send_Int takes no direction and, here, sends back to front.
    DDE_Send_Int(ints, counts, 2);
    EXPECT_EQ(ints, "-3 7 ");
}

TEST(TraceReplies, RelativeValuesArePercentOfTheMaximumReversed) {
    const float values[] = {50, 200, 100};
    std::string reply;
    // The maximum is 200, so 50, 200 and 100 become 25, 100 and 50, sent back to front.
    DDE_Send_Relative(reply, values, 3);
    EXPECT_EQ(reply, "50.000000 100.000000 25.000000 ");
    // Nothing above 0: no scale, zeros instead of infinities.
    const float none[] = {-1, 0};
    std::string zeros;
    DDE_Send_Relative(zeros, none, 2);
    EXPECT_EQ(zeros, "0.000000 0.000000 ");
}

class TraceRequests : public ::testing::Test {
protected:
    std::vector<double> x{2.0, 1.0};
    std::vector<float> y{0.0f, 0.0f};
    SpectrumRecord record;
    TraceSources sources;

    void SetUp() override {
        record.point_count = 20;
        record.data.assign(20, 0.0f);
        for (int i = 0; i < 20; ++i)
            record.data[i] = static_cast<float>(i);
        sources.screenCount = 2; // the two placeholder points before anything is drawn
        sources.screenX = &x;
        sources.screenY = &y;
        sources.current = &record;
        // The shown range is points 12 to 15, given with first above last; Screen_Data counts 15 -
        // 12 + 1 = 4 points in it.
        sources.shownFirst = 15;
        sources.shownLast = 12;
    }
};

TEST_F(TraceRequests, ScreenViewServesTheLastTraceLargestXFirst) {
    EXPECT_EQ(textOf(DDE_Callback("Screen_View", "Count", sources)), "2 ");
    // Falling x (a whole m/z range) goes forward, rising x (a decimated m/z trace) reversed.
    x = {500.0, 400.0, 300.0};
    y = {1, 2, 3};
    sources.screenCount = 3;
    EXPECT_EQ(textOf(DDE_Callback("Screen_View", "X Data", sources)), "500.000000 400.000000 300.000000 ");
    EXPECT_EQ(textOf(DDE_Callback("Screen_View", "Y Data", sources)), "1.000000 2.000000 3.000000 ");
    x = {300.0, 400.0, 500.0};
    EXPECT_EQ(textOf(DDE_Callback("Screen_View", "X Data", sources)), "500.000000 400.000000 300.000000 ");
    EXPECT_EQ(textOf(DDE_Callback("Screen_View", "Y Data", sources)), "3.000000 2.000000 1.000000 ");
    // A count beyond the arrays never reads past them.
    sources.screenCount = 10;
    EXPECT_EQ(textOf(DDE_Callback("Screen_View", "Y Data", sources)), "3.000000 2.000000 1.000000 ");
}

TEST_F(TraceRequests, ScreenDataServesTheShownRange) {
    // Y Data holds the values of points 12 to 15 as percent of their maximum, 15, sent back to
    // front: 100, 93.3, 86.7, 80.
    EXPECT_EQ(textOf(DDE_Callback("Screen_Data", "Count", sources)), "4 ");
    EXPECT_EQ(textOf(DDE_Callback("Screen_Data", "Y Data", sources)),
              "100.000000 93.333336 86.666664 80.000000 ");
    double points[4] = {12, 13, 14, 15}, mz[4];
    Pt_tomass(points, mz, 4, record);
    std::string expected;
    DDE_Send_Data_Double(expected, mz, 4, true); // screen x falls: forward
    EXPECT_EQ(textOf(DDE_Callback("Screen_Data", "X Data", sources)), expected);
}

TEST_F(TraceRequests, DataItemsByNameAndRange) {
    // Points 10 to 12 with a maximum of 12 give 83.3, 91.7 and 100, sent back to front; the item's
    // name is matched in any case, unlike Screen_View's items.
    EXPECT_EQ(textOf(DDE_Callback("Data", "y:10,12", sources)), "100.000000 91.666664 83.333336 ");
    EXPECT_EQ(textOf(DDE_Callback("Data", "Yvalues:10,12", sources)),
              textOf(DDE_Callback("Data", "y:10,12", sources)));
    EXPECT_EQ(textOf(DDE_Callback("Data", "bandwidth:0,0", sources)), "1000000.000000 ");
    EXPECT_EQ(textOf(DDE_Callback("Data", "BANDWIDTH:0,0", sources)), "1000000.000000 ");
}

// Traced: each of these gives no reply. That covers topic case and Screen_View item case, an
// unknown topic or item, a missing colon or bound, and a start below 0. It also covers an end past
// point 19, a falling range, x under Data, and an end too large for an int.
TEST_F(TraceRequests, RequestsWithoutAnAnswerGetNoReply) {
    struct Case {
        const char* topic;
        const char* item;
    };
    for (const Case& c : {Case{"Screen_view", "Count"}, Case{"Screen_View", "count"}, Case{"Other", "Count"},
                          Case{"Screen_Data", "Z Data"}, Case{"Data", "y10,12"}, Case{"Data", "y:10"},
                          Case{"Data", "y:-1,3"}, Case{"Data", "y:5,20"}, Case{"Data", "y:12,10"},
                          Case{"Data", "x:1,2"}, Case{"Data", "y:1,99999999999"}})
        EXPECT_FALSE(DDE_Callback(c.topic, c.item, sources).has_value()) << c.topic << " / " << c.item;
    // Without a current record, the Data and Screen_Data topics have nothing to answer, while
    // Screen_View still serves the screen arrays.
    sources.current = nullptr;
    EXPECT_FALSE(DDE_Callback("Data", "y:1,2", sources).has_value());
    EXPECT_FALSE(DDE_Callback("Screen_Data", "Count", sources).has_value());
    EXPECT_TRUE(DDE_Callback("Screen_View", "Count", sources).has_value());
}

} // namespace
