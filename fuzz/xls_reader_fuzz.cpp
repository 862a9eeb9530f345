// The ".xls" reader, and the HDX target import over the sheet it reads, on any input. A failure
// always carries a message and success none; rows hold their cells in ascending columns within
// A..IV and numbers are finite. The reading library runs in a child process that a crash would
// end: the records are checked before it sees them, so a crash there means the check let through
// a record the library misreads, and is a finding here. A leak of the reading program's own code
// ends it as a crash does (the sanitizers' report at its exit); one inside the library does not.
#include "analysis/batch/hdx_target_import.h"
#include "fuzz/fuzz_files.h"
#include "platform/workbook/xls_reader.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfiles::writeInput("input.xls", data, size);
    workbook::ChildLimits limits;
    // The processor time decides what is too much work, as in the program; the wall-clock limit
    // only catches a reading that stops, so that a busy machine, on which the reading waits its
    // turn for a processor, reads every input as an idle one does. Both sheets' reads stay below
    // the fuzzer's own time-out.
    limits.cpuSeconds = 2;
    limits.timeoutMs = 25000;
    for (std::size_t index : {0, 1}) {
        workbook::Sheet sheet;
        std::string message;
        const int status = workbook::ReadXlsWorksheet(path, index, sheet, message, limits);
        if (status != 0 && status != -1)
            fuzzfiles::fail("a status other than 0 and -1");
        if ((status == 0) != message.empty())
            fuzzfiles::fail("a failure without a message, or a success with one");
        if (message.find("ended with signal") != std::string::npos)
            fuzzfiles::fail("the reading library crashed on records that passed the check");
        if (status != 0)
            continue;
        for (const auto& [number, row] : sheet.rows)
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (number == 0 || number > 65536 || row[i].column < 0 || row[i].column > 255)
                    fuzzfiles::fail("a cell outside A1..IV65536");
                if (i > 0 && row[i - 1].column >= row[i].column)
                    fuzzfiles::fail("cells of a row out of column order");
                if (row[i].cell.kind == workbook::Cell::Kind::Number && !std::isfinite(row[i].cell.number))
                    fuzzfiles::fail("a number that is not finite");
            }
        if (index == 0) {
            const HdxImport imp = ReadHdxTargetRows(sheet, HdxTargetListBudget(0));
            if ((imp.status == 0) == imp.rows.empty())
                fuzzfiles::fail("an import with rows that failed, or one without rows that succeeded");
        }
    }
    return 0;
}
