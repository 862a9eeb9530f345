/*
 * Defines the single settings instance and four reference aliases that bind its archive fields to
 * global names.
 */
#include "analysis/workbench/settings/program_settings.h"

ProgramSettings programSettings;

int& UnzipToolFlag = programSettings.UnzipToolFlag;
std::string& UnzipToolPath = programSettings.UnzipToolPath;
std::string& TempFolderPath = programSettings.TempFolderPath;
double& HighMass = programSettings.HighMass;
