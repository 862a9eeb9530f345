/*
 * Runs python3 -c with the script as one argument; ok only when it started, finished and exited 0,
 * with output kept either way.
 */
#include "support/python_script.h"

#include "platform/process/launch.h"

namespace testsupport {

PythonRun runPython(const std::string& script) {
    const launch::CapturedRun run = launch::runAndCapture("/usr/bin/python3", {"-c", script}, 120000);
    PythonRun out;
    out.ok = run.started && run.finished && run.exitCode == 0;
    out.output = run.output;
    return out;
}

} // namespace testsupport
