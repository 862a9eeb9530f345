// The cluster-list reader (".pk" and the ".tpk" this program saves) on any text: it ends in 0
// with at most `capacity` clusters whose point counts fit their pairs, or in -1 with a message
// and the list as it was. A list that was read writes and reads back to the same clusters, each
// with its charge, point count and pairs up to the first empty one.
#include "analysis/tools/thrash/thrash_files.h"
#include "fuzz/fuzz_files.h"

#include <cstdint>

namespace {

// The pairs before the first whose m/z is 0 (all of them when none is).
std::size_t pairsBeforeEnd(const ThrashClusterRecord& c) {
    std::size_t n = 0;
    while (n < c.theoryPairs.size() && c.theoryPairs[n].mz != 0)
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ThrashClusterRecord> clusters(2);
    std::string error;
    const int status = ParseThrashPeakList(text, 50, clusters, error);
    if (status != 0) {
        if (status != -1 || error.empty())
            fuzzfiles::fail("a refused list gives -1 and a message");
        if (clusters.size() != 2)
            fuzzfiles::fail("a refused list changed the loaded clusters");
        return 0;
    }
    if (clusters.size() > 50)
        fuzzfiles::fail("more clusters than the table has room for");
    for (const ThrashClusterRecord& c : clusters) {
        if (c.pointCount < 0 || c.pointCount > kDistributionSize)
            fuzzfiles::fail("a point count outside the pairs");
    }
    std::vector<ThrashClusterRecord> again;
    if (ParseThrashPeakList(ThrashClusterListText(clusters, {}), 50, again, error) != 0 ||
        again.size() != clusters.size())
        fuzzfiles::fail("a list that was read does not read back after saving");
    for (std::size_t i = 0; i < clusters.size(); ++i)
        if (again[i].charge != clusters[i].charge || again[i].pointCount != clusters[i].pointCount ||
            pairsBeforeEnd(again[i]) != pairsBeforeEnd(clusters[i]))
            fuzzfiles::fail("a cluster that was read reads back different after saving");
    return 0;
}
