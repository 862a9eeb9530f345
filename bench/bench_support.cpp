#include "bench/bench_support.h"

#include "platform/process/launch.h"

namespace bench_support {

std::string capturedOutput(const std::vector<std::string>& argv) {
    if (argv.empty())
        return {};
    const std::vector<std::string> arguments(argv.begin() + 1, argv.end());
    const launch::CapturedRun run = launch::runAndCapture(argv[0], arguments, 30 * 60 * 1000);
    return run.finished && run.exitCode == 0 ? run.output : std::string();
}

} // namespace bench_support
