// The outputs of an unattended job beyond the peak list and the picture: the petroleum tables
// and the two error plots.
#pragma once

#include <string>

// Fills the petroleum tables from the Kendrick arrays (the PETRO panel's "Process Petro"). 0.
int RefinePetro();
// The ppm-error plots against m/z and against S/N. 0.
int CreateErrorvMassPlot();
int CreateErrorvSNPlot();
// Saves the plot made last as base + "Mass.jpg", resp. base + "SN.jpg". 0; -1 when nothing was saved.
int SaveErrorvMassPlotasBMP(const std::string& base);
int SaveErrorvSNPlotasBMP(const std::string& base);
// Deletes the plots of the error plot window, hides and discards it. 0.
int HideErrorvMassPlot();
int HideErrorvSNPlot();
// The petroleum Class and DBE tables as CSV: base + "_class.csv" and base + "_dbe.csv". The
// petroleum tables are filled first when they are empty. 0; -1 when a file could not be written.
int WriteJobClassTables(const std::string& base);
// Nothing.
int PrintSuccessFile();
int EmailClientError();
int EmailClientSuccess();
