/*
 * Runs the xls_read_peer test binary on a good .xls fixture, once for each way a shell script
 * placed under the reader program's name can misbehave. Each run checks that the peer exits with 1
 * and that its message blames the reader program, never the workbook.
 */
#include "platform/process/launch.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// A reading program that is not the project's (replaced, or one that writes nothing) is what
// the message blames, not the workbook, which is a good one here.
TEST(XlsReadingProgram, AProgramThatIsNotTheReaderIsBlamedNotTheWorkbook) {
    const struct {
        const char* name;
        const char* script;
        const char* says;
    } cases[] = {
        {"writes nothing", "exit 0", "it ended without a result"},
        {"echoes its input", "exec cat", "its result does not start"},
        {"fails", "exit 7", "it ended with status 7"},
        {"writes a start and stops", "printf '\\000\\000\\000\\000\\004\\000\\000\\000'", "its result is cut short"},
        {"writes an entry it has not", "printf '\\000\\000\\000\\000\\001\\000\\000\\000A\\011\\000\\000\\000\\000\\000\\000'", "unknown entry"},
    };
    // Each case gets a fresh scratch directory, because copy_file without options fails when the
    // target already exists.
    for (const auto& c : cases) {
        ScratchDir dir;
        fs::copy_file(VANTORIX_BINARY_DIR "/tests/xls_read_peer", dir / "xls_read_peer");
        {
            std::ofstream script(dir / "vantorix-xls-read");
            script << "#!/bin/sh\n" << c.script << "\n";
        }
        // owner_all sets the execute bit, which the ofstream does not; without it the script could
        // not be started.
        fs::permissions(dir / "vantorix-xls-read", fs::perms::owner_all);
        const launch::CapturedRun run = launch::runAndCapture(
            (dir / "xls_read_peer").string(), {std::string(VANTORIX_FIXTURES) + "/hdx_targets.xls"}, 60000);
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("the program that reads .xls workbooks (vantorix-xls-read) failed"),
                  std::string::npos)
            << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        // The workbook is intact, so the word "damaged" in the message would point the user at the
        // wrong thing.
        EXPECT_EQ(run.output.find("damaged"), std::string::npos) << c.name << ": " << run.output;
    }
}

} // namespace
