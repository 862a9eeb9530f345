// The CSV summaries of a batch run: the highest peak of each include window per file with
// statistics per file group, and the rows of the auto-calibration summaries.
#pragma once

#include "analysis/batch/batch_autocal.h"
#include "analysis/batch/batch_peak_picker.h"

#include <string>
#include <vector>

// The highest peak of one include window; height −1 and m/z 0 while the window holds none.
struct MaxPeakEntry {
    double low = 0, high = 0; // the window, m/z
    double height = -1;
    double mz = 0;
    double sn = 0;
    double frequency = 0; // apex point × bandwidth / point count
};

// The windows of the include table rows, each with no peak yet.
std::vector<MaxPeakEntry> EmptyMaxPeaks(const std::vector<MzRange>& includeRows);

// For each window, the first of the highest peaks with low <= m/z <= high.
void FindMaxPeaks(std::vector<MaxPeakEntry>& windows, const std::vector<BatchPickedPeak>& peaks);

// Header and row of the max-peak CSV (each ends with "\n"); `withFreq` only together with `withSn`.
std::string MaxPeakHeader(int windows, bool withSn, bool withFreq);
std::string MaxPeakRow(const std::string& path, const std::vector<MaxPeakEntry>& windows, bool withSn,
                       bool withFreq);

// Files whose paths agree up to their last '_' form a group (the whole path when it has none).
std::string BatchGroupName(const std::string& path);

struct BatchFileGroup {
    std::string name;
    int members = 0;        // files of the list with this name
    int fill = 0;           // members whose values are stored
    std::vector<double> mz; // member k, window w at k × W + w
    std::vector<double> sn;
    std::vector<double> freq;
};

// The groups of a file list, in the order their names first occur, values zeroed.
std::vector<BatchFileGroup> MakeFileGroups(const std::vector<std::string>& files, int windows);
// The group whose name is the path's group name; -1 for none.
int FileGroupIndex(const std::vector<BatchFileGroup>& groups, const std::string& path);
// Stores a file's window maxima as the group's next member.
void AddGroupMember(BatchFileGroup& group, const std::vector<MaxPeakEntry>& windows);

// The statistics block after the max-peak rows: an empty line, the header, one row per group
// with the mean and the sample standard deviation (n − 1) over all its members (a member
// whose file was not processed counts as zeros).
std::string FileGroupBlock(const std::vector<BatchFileGroup>& groups, int windows, bool withFreq);

// The five auto-calibration summaries, in the order they are written.
enum AutoCalSummary {
    SUMMARY_TOTAL_ABUNDANCE,
    SUMMARY_A_TERM,
    SUMMARY_B_TERM,
    SUMMARY_MASS_ACCURACY,
    SUMMARY_ABUNDANCE
};
inline constexpr const char* kAutoCalSummaryNames[5] = {"Total_Abundance.csv", "A_Term.csv", "B_Term.csv",
                                                        "Mass_Accuracy.csv", "Abundance.csv"};
// The rows one file adds to each summary, indexed by AutoCalSummary; `name` is the file's
// output stem.
std::vector<std::string> AutoCalSummaryRows(const std::string& name, const AutoCalOutcome& outcome);
