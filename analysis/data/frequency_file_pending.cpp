#include "analysis/data/frequency_file.h"

// Frequency data files are recognised by the Quarn reader; until their own reader is written
// they are refused like any file this program cannot read.
int Get_Quarn_Frequency_Data_v10(std::ifstream& file, SpectrumRecord&, ReadReport& report) {
    file.close();
    return report.fail("File Input Error", "Not Valid QUARN Data File Format");
}
