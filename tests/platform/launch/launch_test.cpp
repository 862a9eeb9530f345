/*
 * Runs real system programs through launch::runAndWait and launch::startDetached. It checks the
 * started, finished and exit code fields, that a missing program is reported as not started, and
 * that arguments reach the program literally.
 */
#include "platform/launch/launch.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(Launch, RunAndWaitReportsStatus) {
    EXPECT_EQ(launch::runAndWait("/bin/true", {}, 10000).exitCode, 0);
    const auto no = launch::runAndWait("/bin/false", {}, 10000);
    EXPECT_TRUE(no.started && no.finished);
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_FALSE(launch::runAndWait("/no/such/program", {}, 10000).started);
    // A 20-second sleep outlasts the bound of 200, so the child has started but the wait ends
    // first.
    const auto slow = launch::runAndWait("/bin/sleep", {"20"}, 200);
    EXPECT_TRUE(slow.started);
    EXPECT_FALSE(slow.finished);
}

TEST(Launch, ArgumentsAreNeverSeenByAShell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string marker = dir.filePath("made").toStdString();
    // Through a shell this would create the marker file.
    const auto r = launch::runAndWait("/bin/echo", {"x; touch " + marker, "$(touch " + marker + ")"}, 10000);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(Launch, StartDetached) {
    EXPECT_TRUE(launch::startDetached("/bin/true", {}));
    EXPECT_FALSE(launch::startDetached("/no/such/program", {"a"}));
    // An empty program name is refused as well.
    EXPECT_FALSE(launch::startDetached("", {}));
}

} // namespace
