// The fragment table of the loaded sequence, built when CHOOSE_SEQ is confirmed, and the
// assignment of the clusters the THRASH tools report.
#pragma once

#include "analysis/tools/sequence/sequence_assignment.h"

#include <optional>

extern std::optional<FragmentTable> ThrashFragmentTable; // empty until a sequence is confirmed
extern SequenceSettings ThrashSequenceSettings;

// Reads CHOOSE_SEQ and builds the fragment table (and the digest of a protease) of the loaded
// sequence. A letter that is not a residue shows the error popup, clears ThrashSequenceLoaded
// and leaves no table. 0, or -1.
int seqOK();
// The text blocks of a cluster with a confirmed sequence (its record takes the first
// assignment); without one, the record's own texts.
std::vector<ClusterTextBlock> AssignedTexts(ThrashClusterRecord& r);
