// The daemon's state files on any bytes: the move journal and the held-job list are read
// without a fault, and what is read is written back and read again unchanged.
#include "analysis/batch/jobs/held_jobs.h"
#include "analysis/batch/jobs/move_journal.h"
#include "fuzz/fuzz_files.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto journal = ParseMoveJournal(text)) {
        if (journal->phase != "run" && journal->phase != "place" && journal->phase != "remove")
            fuzzfiles::fail("a journal of an unknown phase was read");
        for (const MoveJournalEntry& e : journal->entries)
            if (e.from.empty() || e.to.empty() || (!journal->identified && (e.source || e.placed)))
                fuzzfiles::fail("a journal entry without its paths, or with identities it never held");
        auto again = ParseMoveJournal(MoveJournalText(*journal));
        if (again)
            again->identified = journal->identified; // written back, every journal has identities
        if (!again || again->phase != journal->phase || again->entries != journal->entries)
            fuzzfiles::fail("a journal read back differs");
    }
    const HeldJobs held = ParseHeldJobs(text);
    for (const auto& [path, job] : held)
        if (path.empty())
            fuzzfiles::fail("a held job without a path");
    if (ParseHeldJobs(HeldJobsText(held)) != held)
        fuzzfiles::fail("a held-job list read back differs");
    return 0;
}
