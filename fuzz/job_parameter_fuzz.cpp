// The job parameter file on any text: a reading either refuses the whole file with the number
// of a line that exists and no settings, or gives settings that are each within their key's
// range (a whole number for the ring, count and switch keys) on a line of the file.
#include "analysis/batch/jobs/job_parameter_file.h"
#include "fuzz/fuzz_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const JobParameterReading r = ReadJobParameterText(text);
    if (!r.ok) {
        if (!r.settings.empty() || r.message.empty() || r.errorLine < 1 || r.errorLine > lines)
            fuzzfiles::fail("a refused file keeps no setting and names one of its lines");
        return 0;
    }
    for (const JobSetting& s : r.settings) {
        if (s.key < 0 || s.key >= kJobKeyCount || s.line < 1 || s.line > lines)
            fuzzfiles::fail("a setting names a key and a line of the file");
        const JobKey& key = kJobKeys[s.key];
        if (!std::isfinite(s.value) || s.value < key.min || s.value > key.max)
            fuzzfiles::fail("a setting lies outside its key's range");
        if (key.kind != JobValueKind::Real && s.value != std::round(s.value))
            fuzzfiles::fail("a ring, count or switch setting is not a whole number");
    }
    return 0;
}
