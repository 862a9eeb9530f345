#include "analysis/workbench/settings/program_settings.h"

int UnzipToolFlag = 0;
std::string UnzipToolPath;
std::string TempFolderPath;
double HighMass = 0;
