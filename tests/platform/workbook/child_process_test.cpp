#include "platform/workbook/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

using workbook::ChildRun;

namespace {

workbook::ChildLimits quick() {
    workbook::ChildLimits l;
    l.timeoutMs = 2000;
    return l;
}

// Runs a shell command as the program, collecting what it writes.
ChildRun runShell(const std::string& command, const workbook::ChildLimits& limits, std::string& output,
                  int input = -1, bool (*refuse)(const std::string&) = nullptr) {
    return workbook::RunChildProgram("/bin/sh", {"-c", command}, input, limits, [&](std::string_view piece) {
        output.append(piece);
        return !refuse || !refuse(output);
    });
}

TEST(ChildProcess, TheProgramReadsItsInputFromTheStartAndHandsBackOutputAndStatus) {
    const int input = memfd_create("input", MFD_CLOEXEC);
    ASSERT_GE(input, 0);
    ASSERT_TRUE(workbook::WriteAll(input, "cells", 5)); // its offset now at the end
    std::string output;
    const ChildRun run = runShell("cat; exit 7", quick(), output, input);
    close(input);
    EXPECT_EQ(run.end, ChildRun::End::Exited);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(output, "cells");
}

TEST(ChildProcess, ACrashAHangTooMuchOutputOrARefusalEndOnlyTheProgram) {
    std::string output;
    const ChildRun crash = runShell("kill -SEGV $$", quick(), output);
    EXPECT_EQ(crash.end, ChildRun::End::Signalled);
    EXPECT_EQ(crash.signal, SIGSEGV);

    workbook::ChildLimits shortTime = quick();
    shortTime.timeoutMs = 200;
    EXPECT_EQ(runShell("exec sleep 30", shortTime, output).end, ChildRun::End::TimedOut);

    workbook::ChildLimits small = quick();
    small.outputBytes = 1000;
    EXPECT_EQ(runShell("exec yes", small, output).end, ChildRun::End::TooMuchOutput);

    output.clear();
    const ChildRun refused =
        runShell("exec yes", quick(), output, -1, [](const std::string& o) { return o.size() > 100; });
    EXPECT_EQ(refused.end, ChildRun::End::Refused);

    EXPECT_EQ(workbook::RunChildProgram("/nonexistent/program", {}, -1, quick(),
                                        [](std::string_view) { return true; })
                  .end,
              ChildRun::End::NotStarted);
}

// The verdict on a program's work is its processor time, not the time it takes on the clock:
// one that spins past its processor time is ended long before its time limit, and one that
// waits (as a program does on a busy machine) outlives its processor time and is read.
TEST(ChildProcess, ProcessorTimeDecidesNotTheClock) {
    workbook::ChildLimits limits;
    limits.cpuSeconds = 1;
    limits.timeoutMs = 60000;
    std::string output;
    const ChildRun spinning = runShell("while :; do :; done", limits, output);
    EXPECT_EQ(spinning.end, ChildRun::End::OverCpuTime);

    const ChildRun waiting = runShell("sleep 2; echo done", limits, output);
    EXPECT_EQ(waiting.end, ChildRun::End::Exited);
    EXPECT_EQ(output, "done\n");
}

} // namespace
