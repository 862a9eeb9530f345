// Fuzz target: the experiment-script parser (version pass, full parse and the waveform-memory
// check) on arbitrary bytes. Files that cannot be opened are never asked about: the input is
// always written first.
#include "analysis/data/arb_memory.h"
#include "analysis/data/experiment_script.h"
#include "platform/runtime/popups.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ui::ScopedScriptedResponder* popups = new ui::ScopedScriptedResponder;
    (*popups)->records.clear();
    static const std::string path = "/tmp/vantorix-script-fuzz-" + std::to_string(getpid()) + ".dat";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);

    ReadReport report;
    double version = 3.0;
    HpDigitizerFlag = TekDigitizerFlag = 1;
    NiDigitizerFlag = 0;
    if (LoadQuarnScript(path, version, 1, report) == 0) {
        ScriptVersion = version;
        LoadQuarnScript(path, version, 0, report);
    }
    if (ExperimentRoot) {
        ArbMemoryLights lights;
        Check_Total_Mem_Use(*ExperimentRoot, lights, report);
        for (const LoopRecord& loop : ExperimentRoot->loops)
            for (const TableRecord& table : loop.tables)
                for (const EventRecord& event : table.events)
                    (void)Compute_Wave_Size(event);
    }
    return 0;
}
