/*
 * Turns the fragment matches found for one cluster into display text blocks, and writes the first
 * match into the cluster record. Each block comes from ClusterTexts of a record copy carrying that
 * match's theoretical mass, with the texts of MatchText put in its place.
 */
#include "analysis/tools/sequence/sequence_assignment.h"

std::vector<ClusterTextBlock> AssignCluster(const std::vector<FragmentMatch>& matches,
                                            ThrashClusterRecord& r) {
    std::vector<ClusterTextBlock> blocks;
    // Without matches the record is marked as having no theoretical mass, and a single "None"
    // block is returned.
    if (matches.empty()) {
        r.assignmentCell = "None";
        r.massDiffCell = "N/A";
        r.hasTheoreticalMass = false;
        ClusterTextBlock b = ClusterTexts(r);
        b.assignment = "Assignment: None";
        b.massError = "Mass error: N/A";
        b.theoreticalMassValue = "N/A";
        blocks.push_back(b);
        return blocks;
    }
    const bool several = matches.size() > 1;
    for (std::size_t k = 0; k < matches.size(); ++k) {
        const MatchTexts t = MatchText(matches[k], several);
        // A copy is used so that `r` changes only from the first match.
        ThrashClusterRecord shown = r;
        shown.theoreticalMass = matches[k].theoretical;
        shown.hasTheoreticalMass = true;
        ClusterTextBlock b = ClusterTexts(shown);
        b.assignment = t.assignment;
        b.theoreticalMassLine = t.theoretical;
        b.massError = t.error;
        blocks.push_back(b);
        if (k == 0) {
            r.theoreticalMass = matches[0].theoretical;
            r.hasTheoreticalMass = true;
            // The cells drop the line prefixes, leaving for example "b3 *" and "1.2345 ppm".
            r.assignmentCell = t.assignment.substr(std::string("Assignment: ").size());
            r.massDiffCell = t.error.substr(std::string("Mass error: ").size());
        }
    }
    return blocks;
}
