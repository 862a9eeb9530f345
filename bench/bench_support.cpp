/*
 * Provides the headless application the benchmarks share, and runs another program to capture its
 * standard output, returning that output only when the program finished with exit code zero.
 */
#include "bench/bench_support.h"

#include "platform/process/launch.h"

#include <QApplication>

#include <cstdlib>

namespace bench_support {

void ensureApplication() {
    // These are static because QApplication keeps references to argc and argv, so both must
    // outlive it.
    static int argc = 1;
    static char name[] = "vantorix_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    // This must be set before the application is built, so that Qt picks the offscreen platform
    // and needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(argc, argv); // lives as long as the program
}

std::string capturedOutput(const std::vector<std::string>& argv) {
    if (argv.empty())
        return {};
    const std::vector<std::string> arguments(argv.begin() + 1, argv.end());
    const launch::CapturedRun run = launch::runAndCapture(argv[0], arguments, 30 * 60 * 1000);
    return run.finished && run.exitCode == 0 ? run.output : std::string();
}

} // namespace bench_support
