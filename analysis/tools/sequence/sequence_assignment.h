// The assignment of a measured isotope cluster to the fragments of the loaded sequence, as the
// cluster list and the cluster view show it. Qt-free.
#pragma once

#include "analysis/tools/sequence/fragment_table.h"
#include "analysis/tools/thrash/thrash_run.h"

#include <vector>

// Assigns the cluster `r` the fragments its neutral mass matched (MatchFragments of
// ClusterNeutralMass). The record takes the first match's theoretical mass and its assignment
// and mass-error cells ("None" and "N/A" without a match); the result holds one text block per
// match, or one "Assignment: None" block.
std::vector<ClusterTextBlock> AssignCluster(const std::vector<FragmentMatch>& matches,
                                            ThrashClusterRecord& r);
