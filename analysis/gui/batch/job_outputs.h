// The outputs of an unattended job beyond the peak list and the picture: the petroleum tables
// and the two error plots.
#pragma once

#include "analysis/batch/jobs/job_outputs_owner.h"

#include <string>

// Fills the petroleum tables from the Kendrick arrays (the PETRO panel's "Process Petro"). 0.
int RefinePetro();
// The ppm-error plots against m/z and against S/N. 0.
int CreateErrorvMassPlot();
int CreateErrorvSNPlot();
// Saves the plot made last as the picture `path`. False, with the reason, when it was not saved.
bool SaveErrorvMassPlotasBMP(const std::string& path, std::string& why);
bool SaveErrorvSNPlotasBMP(const std::string& path, std::string& why);
// Deletes the plots of the error plot window, hides and discards it. 0.
int HideErrorvMassPlot();
int HideErrorvSNPlot();
// The petroleum Class and DBE tables as CSV, at the job's class and DBE table paths; the
// result of each write goes to `outputs`. The petroleum tables are filled first when they are
// empty.
void WriteJobClassTables(JobOutputsOwner& outputs);
// Nothing.
int PrintSuccessFile();
int EmailClientError();
int EmailClientSuccess();
