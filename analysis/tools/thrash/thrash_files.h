// The files around the cluster list: the ".tpk" cluster list written beside the data file, the
// ".pkl" peak-list export (appended to), the ".pk" cluster list that Load Peaklist reads, and
// the protein sequence file that Load Sequence reads.
#pragma once

#include "analysis/tools/thrash/thrash_run.h"

#include <string>
#include <vector>

// Processing counters written into the ".tpk" header.
struct ThrashProcessingCounters {
    int baseline = 0, truncations = 0, zeroFills = 0, apodisation = 0;
};

// The ".tpk" text of a cluster list.
std::string ThrashClusterListText(const std::vector<ThrashClusterRecord>& rows,
                                  const ThrashProcessingCounters& c);
// Writes it to `path` (replaced whole). 0, or -1 with `error` naming the file and the reason.
int WriteThrashClusterList(const std::string& path, const std::vector<ThrashClusterRecord>& rows,
                           const ThrashProcessingCounters& c, std::string& error);

// One ".pkl" block: the data file line, "Thrash Peaks :", the row count and two lines a row.
std::string ThrashPeakListBlock(const std::string& dataPath, const std::vector<ThrashClusterRecord>& rows);
// Appends the block to `path` (an earlier file keeps its contents; the whole file is written
// beside and renamed). 0, or -1 with `error`.
int AppendThrashPeakList(const std::string& path, const std::string& dataPath,
                         const std::vector<ThrashClusterRecord>& rows, std::string& error);

// Reads a ".pk" cluster list: the count, then per cluster the charge, five masses, the point
// count, the assignment and mass-difference texts and 100 (m/z, abundance) pairs; or a ".tpk"
// list this program saved (its header, then the same rows with pairs up to the first empty one). At most
// `capacity` clusters. 0 with `clusters` filled (rows numbered from 1, no RL); -1 with
// `error` saying what is wrong (the count larger than the file can hold or than capacity, the
// file ending early, a field that is not a number).
int ReadThrashPeakList(const std::string& path, int capacity, std::vector<ThrashClusterRecord>& clusters,
                       std::string& error);
int ParseThrashPeakList(const std::string& text, int capacity, std::vector<ThrashClusterRecord>& clusters,
                        std::string& error);

// The sequence of Load Sequence: a name word, the length n and the one-letter sequence.
struct ThrashSequence {
    std::string name;
    std::string text;
};
// 0 with `sequence` filled; -1 with `error` (a length that does not match the sequence, a
// letter that is not a residue, naming it and its position, a missing field).
int ReadThrashSequence(const std::string& path, ThrashSequence& sequence, std::string& error);
int ParseThrashSequence(const std::string& text, ThrashSequence& sequence, std::string& error);
