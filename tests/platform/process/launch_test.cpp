/*
 * Checks launch::runAndWait, launch::runAndCapture and launch::startDetached against real system
 * programs. It covers the exit status with the started and finished flags, and literal argument
 * passing with no shell in between. It also checks output captured whole even past what a pipe
 * holds, and a time bound that ends the wait before a slow child finishes.
 */
#include "platform/process/launch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(Launch, RunAndWaitReportsStatus) {
    EXPECT_EQ(launch::runAndWait("/bin/true", {}, 10000).exitCode, 0);
    const auto no = launch::runAndWait("/bin/false", {}, 10000);
    EXPECT_TRUE(no.started && no.finished);
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_FALSE(launch::runAndWait("/no/such/program", {}, 10000).started);
    const auto slow = launch::runAndWait("/bin/sleep", {"20"}, 200);
    EXPECT_TRUE(slow.started);
    EXPECT_FALSE(slow.finished);
}

TEST(Launch, ArgumentsAreNeverSeenByAShell) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps concurrent test runs apart; the folder is removed at
    // the end.
    const fs::path dir = fs::temp_directory_path() / ("launch_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string marker = (dir / "made").string();
    // Through a shell this would create the marker file.
    const auto r = launch::runAndWait("/bin/echo", {"x; touch " + marker, "$(touch " + marker + ")"}, 10000);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(marker));
    // Removing the folder also clears the marker if a failed check left it behind.
    fs::remove_all(dir);
}

TEST(Launch, RunAndCaptureReadsTheWholeOutput) {
    // More than a pipe holds, so the program only ends if its output is read while it runs.
    const auto big =
        launch::runAndCapture("/bin/sh", {"-c", "head -c 300000 /dev/zero | tr '\\0' x; echo"}, 30000);
    EXPECT_TRUE(big.finished);
    EXPECT_EQ(big.exitCode, 0);
    // The expected text is the 300000 x characters written by tr, followed by the newline that
    // echo adds.
    EXPECT_EQ(big.output, std::string(300000, 'x') + "\n");
    const auto no = launch::runAndCapture("/bin/false", {}, 10000);
    EXPECT_EQ(no.exitCode, 1);
    // A program that prints nothing yields empty captured output together with its exit code.
    EXPECT_TRUE(no.output.empty());
    EXPECT_FALSE(launch::runAndCapture("/no/such/program", {}, 10000).started);
    // exec makes the sleep replace the shell, so the same child keeps running 20 seconds, well
    // past the bound of 300.
    const auto slow = launch::runAndCapture("/bin/sh", {"-c", "echo early; exec sleep 20"}, 300);
    EXPECT_TRUE(slow.started);
    EXPECT_FALSE(slow.finished);
}

TEST(Launch, StartDetached) {
    EXPECT_TRUE(launch::startDetached("/bin/true", {}));
    EXPECT_FALSE(launch::startDetached("/no/such/program", {"a"}));
    EXPECT_FALSE(launch::startDetached("", {}));
}

} // namespace
