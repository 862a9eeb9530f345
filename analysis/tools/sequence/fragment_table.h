// Masses of a protein's molecular ion, its a, b, c, y and z fragments and the peptides of an
// in-silico digest, and the matching of a measured cluster against them. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Fragmentation and protease choices (the values of the fragmentation list).
enum FragmentationType {
    FRAG_CAD = 1,
    FRAG_ECD = 2,
    FRAG_LYSC = 3,
    FRAG_ASPN = 4,
    FRAG_CHYMOTRYPSIN = 5,
    FRAG_TRYPSIN = 6,
    FRAG_GLUC = 7,
    FRAG_PEPSIN = 8,
    FRAG_THRESHING = 9,
};
enum class NTerminalGroup { Hydrogen, Acetyl, Formyl };
enum class CTerminalGroup { FreeAcid, Amide };

// Monoisotopic residue mass of a one-letter code; nullopt for a letter that is not a residue.
std::optional<double> ResidueMass(char letter);

struct SequenceSettings {
    int type = FRAG_CAD;
    NTerminalGroup nTerminal = NTerminalGroup::Hydrogen;
    CTerminalGroup cTerminal = CTerminalGroup::FreeAcid;
    double tolerance = 10; // in `units`
    bool ppm = true;       // tolerance in ppm of the measured neutral mass, else Da
};

struct DigestPeptide {
    double mass = 0;
    int first = 0, last = 0; // 0-based residue indices
};

// The cleavage products of a protease digest. Its peptides are every run of consecutive
// products (missed cleavages included), each with the water of its termini. Their number grows
// with the square of the products' (a pepsin digest of 4000 residues has 8 million), so they
// are not listed: a run's mass is the difference of two running sums, and the runs near a
// measured mass are found by bisection in each product's row.
struct ProteaseDigest {
    std::vector<int> first, last;    // residue range of each product
    std::vector<double> runningMass; // [k]: the residue masses of the products before k

    int products() const { return static_cast<int>(first.size()); }
    long long peptideCount() const { return static_cast<long long>(products()) * (products() + 1) / 2; }
    double peptideMass(int k, int l) const; // the run of products k .. l
    // The peptides with |mass - neutralMass| < tolerance, ascending in mass (equal masses in
    // the order of their first, then their last product), at most `limit` of them.
    std::vector<DigestPeptide> near(double neutralMass, double tolerance, std::size_t limit) const;
};

struct FragmentTable {
    std::string sequence;
    double proteinMass = 0; // neutral molecular ion with its terminal groups
    // Index k is fragment number k + 1; a 0 marks a fragment that cannot form (proline).
    std::vector<double> a, b, c, y, z;
    ProteaseDigest digest;
};

// The fragment arrays for every type; the digest for the protease types. nullopt with `error`
// naming the first letter that is not a residue and its 1-based position.
std::optional<FragmentTable> BuildFragmentTable(const std::string& sequence, const SequenceSettings& settings,
                                                std::string& error);
// The cleavage products of a protease (a letter outside the residue table repeats the
// previous residue's mass).
ProteaseDigest DigestSequence(const std::string& sequence, int protease);

enum MatchType {
    MATCH_B = 0,
    MATCH_C = 1,
    MATCH_Y = 2,
    MATCH_Z = 3,
    MATCH_DIGEST = 6,
    MATCH_MOLECULAR_ION = 7,
    MATCH_NONE = 8,
    MATCH_A = 9,
};

struct FragmentMatch {
    int type = MATCH_NONE;
    double theoretical = 0;
    double difference = 0; // measured - theoretical (Da)
    double measured = 0;
    int n = 0, m = 0; // fragment number, or first and last residue (1-based) of a peptide
    char firstLetter = 0, lastLetter = 0;
    bool waterLoss = false, ammoniaLoss = false;
};

inline constexpr int kMaxFragmentMatches = 40;

// Neutral mass of a cluster: z·monoMz - z·1.00727 (+ for a negative trap voltage).
double ClusterNeutralMass(double monoMz, int charge, bool negativeTrap = false);
// Every fragment, molecular ion or peptide within the tolerance of the neutral mass, at
// most 40.
std::vector<FragmentMatch> MatchFragments(const FragmentTable& table, const SequenceSettings& settings,
                                          double neutralMass);

// The assignment line, "Theoretical mass: ..." and "Mass error: ... ppm" of a match, as the
// cluster list shows them; `several` adds " *" to the assignment line.
struct MatchTexts {
    std::string assignment, theoretical, error;
};
MatchTexts MatchText(const FragmentMatch& match, bool several);
