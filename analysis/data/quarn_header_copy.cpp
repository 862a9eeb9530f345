#include "analysis/data/quarn_header_copy.h"

#include "analysis/data/exact_real.h"
#include "analysis/data/header_text.h"
#include "analysis/data/quarn_header.h"
#include "platform/text/line_reader.h"

#include <string_view>

namespace {

// Header lines are copied whole; only a line beyond this is taken for a broken file.
constexpr std::size_t kCopyLineLimit = 1 << 20;

struct LineSource {
    std::istream& in;
    std::string line;
    int emptiesBefore = 0;

    // The next non-empty line, counting the empty lines skipped; its length or a LineStatus.
    int next() {
        emptiesBefore = 0;
        for (;;) {
            const int n = text::readLine(in, line, kCopyLineLimit);
            if (n != 0)
                return n;
            ++emptiesBefore;
        }
    }
};

// The data marker as the reader of each version finds it: version 4 headers end only at a line
// that begins with "Data:", older ones at any line holding it. The copy ends where the reader
// will end it, so its samples never land inside the header.
int rewrite(std::istream& source, std::string& header, bool sed, bool v4, const SpectrumRecord& r,
            int32_t count) {
    header.clear();
    source.clear();
    source.seekg(0);
    const std::string storageLine = sed ? "Storage Type: double" : "Storage Type: float";
    bool storageSeen = false;
    LineSource src{source, {}, 0};
    int n = src.next();
    for (; n > 0; n = src.next()) {
        const std::string& line = src.line;
        if (IsQuarnDataMarker(line, v4)) {
            // Without a storage line the reader would take the float samples for int16.
            if (!storageSeen)
                header += storageLine + "\n";
            header += sed ? CopySEDParameters(r) : line + "\n";
            return 0;
        }
        std::string out = line;
        bool dataParameters = false;
        if (hasCase(line, "Storage Type:")) {
            out = storageLine;
            storageSeen = true;
        }
        if (hasCase(line, "datacount:"))
            out = "datacount:" + std::to_string(count);
        if (hasCase(line, "expcount:"))
            out = (v4 ? "expcount: " : "expcount:") + std::to_string(r.exp_count);
        if (v4 && (hasCase(line, "QUARN Data File") || hasCase(line, "Vantorix Data File")))
            out = "Vantorix Data File v4.00";
        // A co-added record has no single detection time.
        if (hasCase(line, "Data Detected at (seconds):") && r.exp_count >= 2)
            continue;
        if (!v4 && hasCase(line, "Data Parameters:"))
            dataParameters = true;
        if (hasCase(line, "Data Points: "))
            out = "Data Points: " + std::to_string(count);

        const std::string empties(static_cast<std::size_t>(src.emptiesBefore), '\n');
        if (dataParameters)
            header += out + "\n" + empties + "Data Storage Mode: " + std::to_string(r.storage_mode) + "\n";
        else
            header += empties + out + "\n";
    }
    return n == text::kLineEndOfFile ? COPY_NO_MARKER : COPY_READ_ERROR;
}

} // namespace

std::string CopySEDParameters(const SpectrumRecord& r) {
    // The phase terms at full precision: a first-order term is often far below 1e-6.
    return "Phased_Zero= " + exactReal(r.phase_c) + "\nPhased_First= " + exactReal(r.phase_b) +
           "\nPhased_Intercept= " + std::to_string(r.phase_intercept) +
           "\nDOMAIN= " + std::to_string(r.domain) + "\nPhased_Datacount= " + std::to_string(r.phased_count) +
           "\n";
}

int Write_Quarn_Data_v30(std::istream& source, std::string& header, int sed, const SpectrumRecord& record,
                         int32_t count) {
    return rewrite(source, header, sed != 0, false, record, count);
}

int Write_Quarn_Data_v40(std::istream& source, std::string& header, int sed, const SpectrumRecord& record,
                         int32_t count) {
    return rewrite(source, header, sed != 0, true, record, count);
}

int Write_Quarn_Data_v20(std::istream& source, std::string& header, const SpectrumRecord& record,
                         int32_t count) {
    return rewrite(source, header, false, false, record, count);
}
