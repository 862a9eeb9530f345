#include "platform/workbook/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include <unistd.h>

using workbook::ChildRun;

namespace {

workbook::ChildLimits quick() {
    workbook::ChildLimits l;
    l.timeoutMs = 2000;
    return l;
}

TEST(ChildProcess, HandsBackOutputAndStatus) {
    const ChildRun run = workbook::RunInChild(
        [](int fd) {
            const std::string text = "cells";
            workbook::WriteAll(fd, text.data(), text.size());
            return 7;
        },
        quick());
    EXPECT_EQ(run.end, ChildRun::End::Exited);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(run.output, "cells");
}

TEST(ChildProcess, ACrashAHangOrTooMuchOutputEndOnlyTheChild) {
    const ChildRun crash = workbook::RunInChild([](int) -> int { std::abort(); }, quick());
    EXPECT_EQ(crash.end, ChildRun::End::Signalled);

    workbook::ChildLimits shortTime = quick();
    shortTime.timeoutMs = 200;
    const ChildRun hang = workbook::RunInChild(
        [](int) {
            for (;;)
                pause();
            return 0;
        },
        shortTime);
    EXPECT_EQ(hang.end, ChildRun::End::TimedOut);

    workbook::ChildLimits small = quick();
    small.outputBytes = 1000;
    const ChildRun flood = workbook::RunInChild(
        [](int fd) {
            const std::string block(4096, 'x');
            while (workbook::WriteAll(fd, block.data(), block.size())) {
            }
            return 0;
        },
        small);
    EXPECT_EQ(flood.end, ChildRun::End::TooMuchOutput);

    const ChildRun memory = workbook::RunInChild([](int) -> int { throw std::bad_alloc(); }, quick());
    EXPECT_EQ(memory.end, ChildRun::End::Exited);
    EXPECT_EQ(memory.exitCode, 120);
}

} // namespace
