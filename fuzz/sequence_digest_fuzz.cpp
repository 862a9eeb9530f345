// A sequence file as Load Sequence reads it, then its fragment table for every fragmentation
// and protease choice, matched against masses of its own: the digests stay as small as the
// sequence, and every match lies within the tolerance, at most 40, the peptides in ascending
// mass and within the sequence.
#include "analysis/tools/sequence/fragment_table.h"
#include "analysis/tools/thrash/thrash_files.h"
#include "fuzz/fuzz_files.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ThrashSequence sequence;
    std::string error;
    if (ParseThrashSequence(text, sequence, error) != 0)
        return 0;
    const int L = static_cast<int>(sequence.text.size());
    for (int type = FRAG_CAD; type <= FRAG_THRESHING; ++type) {
        SequenceSettings s;
        s.type = type;
        s.ppm = type % 2 == 0;
        s.tolerance = s.ppm ? 10 : 0.02 + type * 0.3;
        s.nTerminal = static_cast<NTerminalGroup>(size % 3);
        s.cTerminal = size % 2 ? CTerminalGroup::Amide : CTerminalGroup::FreeAcid;
        const auto table = BuildFragmentTable(sequence.text, s, error);
        if (!table) {
            if (L >= 2)
                fuzzfiles::fail("a sequence that was read gave no fragment table");
            return 0;
        }
        const ProteaseDigest& d = table->digest;
        if (d.products() > L ||
            (d.products() > 0 && static_cast<int>(d.runningMass.size()) != d.products() + 1))
            fuzzfiles::fail("a digest holds more products than residues");
        // Masses of its own: the molecular ion, a fragment, the first and the last peptides.
        double masses[] = {table->proteinMass, table->b[L / 3], 500.0, 0};
        if (d.products() > 0)
            masses[3] = d.peptideMass(d.products() / 2, d.products() - 1);
        for (double M : masses) {
            const std::vector<FragmentMatch> m = MatchFragments(*table, s, M);
            if (m.size() > static_cast<std::size_t>(kMaxFragmentMatches))
                fuzzfiles::fail("more than 40 matches");
            const double t = s.ppm ? s.tolerance * 1e-6 * M : s.tolerance;
            double previous = 0;
            for (const FragmentMatch& f : m) {
                if (f.type != MATCH_DIGEST)
                    continue;
                if (!(std::fabs(f.theoretical - M) < t))
                    fuzzfiles::fail("a peptide outside the tolerance");
                if (f.theoretical < previous)
                    fuzzfiles::fail("the peptides are not in ascending mass");
                previous = f.theoretical;
                if (f.n < 1 || f.m < f.n || f.m > L)
                    fuzzfiles::fail("a peptide outside the sequence");
            }
        }
    }
    return 0;
}
