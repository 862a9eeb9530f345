// Report sorting of a full-height template in a process of its own, for its time and peak
// memory: "make <template> <rows>" writes a template of <rows> rows x 4 (a file name among 97,
// a scan number, an m/z, a label among 13: texts shared by many cells, as report templates
// hold them); "make-random <template> <rows>" writes one of <rows> rows x 4 of doubles drawn at
// random from all their bits (about half of which the library writes a little off, so the
// writer notes them); "sort <report> <template>" sorts a one-sheet report against it and prints the
// seconds taken and the process's peak resident memory in MiB.
#include "analysis/batch/report_sorting.h"
#include "bench/process_memory.h"
#include "platform/workbook/xlsx_writer.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "make") {
        const long rows = std::atol(argv[3]);
        workbook::XlsxWriter w(argv[2], workbook::XlsxWriter::Cells::SharedTexts);
        w.addSheet("Summary");
        for (long r = 0; r < rows; ++r) {
            const auto row = static_cast<std::size_t>(r);
            w.text(row, 0, "run_" + std::to_string(r % 97) + ".Z");
            w.number(row, 1, static_cast<double>(r));
            w.number(row, 2, 400.0 + static_cast<double>(r) * 1e-3);
            w.text(row, 3, "L" + std::to_string(r % 13));
        }
        if (w.commit() != 0) {
            std::fprintf(stderr, "%s\n", w.message().c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "make-random") {
        const long rows = std::atol(argv[3]);
        workbook::XlsxWriter w(argv[2], workbook::XlsxWriter::Cells::SharedTexts);
        w.addSheet("Summary");
        std::mt19937_64 bits(20261216);
        for (long r = 0; r < rows; ++r) {
            for (int c = 0; c < 4; ++c) {
                double value = 0;
                do {
                    const std::uint64_t b = bits();
                    std::memcpy(&value, &b, sizeof value);
                } while (!std::isfinite(value));
                w.number(static_cast<std::size_t>(r), c, value);
            }
        }
        if (w.commit() != 0) {
            std::fprintf(stderr, "%s\n", w.message().c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "sort") {
        std::string out, message;
        const auto start = std::chrono::steady_clock::now();
        const int status = Report_sorting(argv[2], argv[3], "", 0, out, message);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
        std::printf("%.3f %.1f\n", seconds, statusMiB("VmHWM:"));
        return 0;
    }
    std::fprintf(stderr, "usage: %s make <template> <rows> | sort <report> <template>\n", argv[0]);
    return 2;
}
