#include "analysis/tools/thrash/thrash_files.h"

#include "analysis/data/exact_real.h"
#include "platform/text/file_output.h"
#include "platform/text/number_format.h"
#include "platform/text/whole_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The "Theor Mass" cell as written: its number, 0 when the row has none.
double TheoreticalCell(const ThrashClusterRecord& r) {
    return r.hasTheoreticalMass ? r.theoreticalMass : 0.0;
}

std::string RowLine(const ThrashClusterRecord& r) {
    return std::to_string(r.charge) + "\t" + text::formatFixed(r.monoMass, 6) + "\t" +
           text::formatFixed(r.abundantMass, 6) + "\t" + text::formatFixed(r.monoisotopicMz, 6) + "\t" +
           text::formatFixed(r.abundantMz, 6) + "\t" + text::formatFixed(TheoreticalCell(r), 6);
}

// A pair's m/z as written: six decimals, or full precision for an m/z so small that six
// decimals would read back as 0, which ends a saved pair list.
std::string PairMzText(double mz) {
    const std::string fixed = text::formatFixed(mz, 6);
    return mz == 0 || std::strtod(fixed.c_str(), nullptr) != 0 ? fixed : exactReal(mz);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    switch (text::readWholeFile(path, bytes)) {
    case text::WholeFileRead::ok:
        return true;
    case text::WholeFileRead::cannotOpen:
        error = "Cannot open " + path + ": " + std::strerror(errno);
        return false;
    case text::WholeFileRead::cannotRead:
        break;
    }
    error = "Cannot read " + path;
    return false;
}

// A cursor over whitespace-separated fields.
class Fields {
public:
    explicit Fields(const std::string& text) : text_(text) {}
    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    bool word(std::string& out) {
        skipSpace();
        const std::size_t b = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        out = text_.substr(b, pos_ - b);
        return !out.empty();
    }
    bool integer(long long& out) {
        std::string w;
        if (!word(w))
            return false;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
        return r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    bool real(double& out) {
        std::string w;
        if (!word(w))
            return false;
        char* end = nullptr;
        errno = 0;
        out = std::strtod(w.c_str(), &end);
        return end == w.c_str() + w.size() && std::isfinite(out);
    }
    // The rest of the current line (after the field just read), without its line end.
    std::string restOfLine() {
        if (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
            ++pos_; // the character that ended the last field
        return line();
    }
    // The next line whole.
    std::string line() {
        const std::size_t b = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n')
            ++pos_;
        std::string l = text_.substr(b, pos_ - b);
        if (pos_ < text_.size())
            ++pos_;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        return l;
    }
    bool atEnd() {
        skipSpace();
        return pos_ >= text_.size();
    }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

bool IsResidue(char c) {
    return std::strchr("ACDEFGHIKLMNPQRSTVWXYq", c) != nullptr && c != '\0';
}

} // namespace

std::string ThrashClusterListText(const std::vector<ThrashClusterRecord>& rows,
                                  const ThrashProcessingCounters& c) {
    std::string out = "Isotope clusters found = " + std::to_string(rows.size()) + " \n";
    out += "Processing parameters \n";
    out += std::to_string(c.baseline) + "\t" + std::to_string(c.truncations) + "\t" +
           std::to_string(c.zeroFills) + "\t" + std::to_string(c.apodisation) + "\t \n";
    out += "\n";
    for (const ThrashClusterRecord& r : rows) {
        out += RowLine(r) + "\t" + std::to_string(r.pointCount) + "\n";
        out += r.assignmentCell + "\t" + r.massDiffCell + "\n";
        for (const ThrashPair& p : r.theoryPairs) {
            out += PairMzText(p.mz) + "\t" + text::formatFixed(p.abundance, 6) + "\n";
            if (p.mz == 0)
                break; // the first empty pair is written and ends the list
        }
        out += "\n";
    }
    return out;
}

int WriteThrashClusterList(const std::string& path, const std::vector<ThrashClusterRecord>& rows,
                           const ThrashProcessingCounters& c, std::string& error) {
    return text::writeTextFile(path, ThrashClusterListText(rows, c), error);
}

std::string ThrashPeakListBlock(const std::string& dataPath, const std::vector<ThrashClusterRecord>& rows) {
    std::string out = "QUARN data file: " + dataPath + "\n";
    out += "Thrash Peaks :\n";
    out += std::to_string(rows.size()) + "\n";
    for (const ThrashClusterRecord& r : rows) {
        out += RowLine(r) + "\n";
        out += r.assignmentCell + "\t" + r.massDiffCell + "\n";
    }
    return out;
}

int AppendThrashPeakList(const std::string& path, const std::string& dataPath,
                         const std::vector<ThrashClusterRecord>& rows, std::string& error) {
    // Only a missing list starts empty: one that is there but cannot be read is left as it is,
    // or its earlier blocks would be lost.
    std::string existing;
    const text::WholeFileRead read = text::readWholeFile(path, existing);
    if (read == text::WholeFileRead::cannotRead ||
        (read == text::WholeFileRead::cannotOpen && errno != ENOENT)) {
        error = "Cannot read " + path + ": " + std::strerror(errno) + "; its peaks were not added.";
        return -1;
    }
    return text::writeTextFile(path, existing + ThrashPeakListBlock(dataPath, rows), error);
}

int ParseThrashPeakList(const std::string& text, int capacity, std::vector<ThrashClusterRecord>& clusters,
                        std::string& error) {
    Fields f(text);
    long long k = 0;
    // The ".tpk" layout this program saves starts with a header; its pair lists end at the
    // first empty pair. The ".pk" layout starts with the count and always has 100 pairs.
    static const std::string kHeader = "Isotope clusters found =";
    const bool saved = text.compare(0, kHeader.size(), kHeader) == 0;
    if (saved) {
        std::string word;
        for (int i = 0; i < 4; ++i)
            f.word(word); // "Isotope clusters found ="
    }
    if (!f.integer(k) || k < 0) {
        error = "The cluster list does not start with a cluster count.";
        return -1;
    }
    if (saved) {
        std::string word;
        long long counter = 0;
        f.word(word); // "Processing"
        f.word(word); // "parameters"
        for (int i = 0; i < 4; ++i) {
            if (!f.integer(counter)) {
                error = "The processing parameters of the cluster list cannot be read.";
                return -1;
            }
        }
    }
    // A cluster takes at least 207 fields (a charge, five masses, a count and 100 pairs), each
    // one character and its separator: a count the file cannot hold is refused before reading.
    const std::size_t perCluster = saved ? 16 : 414; // a saved list may hold a single pair
    if (k > static_cast<long long>(text.size() / perCluster + 1)) {
        error = "The cluster list claims " + std::to_string(k) + " clusters, more than the file can hold.";
        return -1;
    }
    if (k > capacity) {
        error = "The cluster list holds " + std::to_string(k) + " clusters; the cluster table has room for " +
                std::to_string(capacity) + ".";
        return -1;
    }
    std::vector<ThrashClusterRecord> read;
    for (long long i = 0; i < k; ++i) {
        const std::string where = " of cluster " + std::to_string(i + 1) + " of " + std::to_string(k);
        ThrashClusterRecord r;
        long long charge = 0, points = 0;
        double theor = 0;
        if (!f.integer(charge) || !f.real(r.monoMass) || !f.real(r.abundantMass) ||
            !f.real(r.monoisotopicMz) || !f.real(r.abundantMz) || !f.real(theor) || !f.integer(points)) {
            error = f.atEnd() ? "The cluster list ends early, in the numbers" + where + "."
                              : "A number" + where + " cannot be read.";
            return -1;
        }
        if (charge < -1000 || charge > 1000 || points < 0 || points > kDistributionSize) {
            error = "The charge or point count" + where + " is out of range.";
            return -1;
        }
        r.charge = static_cast<int>(charge);
        r.pointCount = static_cast<int>(points);
        r.theoreticalMass = theor;
        r.hasTheoreticalMass = true;
        r.hasReliability = false;
        r.peakNumber = static_cast<int>(i + 1);
        // The assignment and mass-difference texts follow the point count's separator (on its
        // line, or on the next), split at their tab.
        std::string line = f.restOfLine();
        if (line.empty())
            line = f.line();
        const std::size_t tab = line.find('\t');
        r.assignmentCell = tab == std::string::npos ? line : line.substr(0, tab);
        r.massDiffCell = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        read.push_back(r);
        for (int j = 0; j < kDistributionSize; ++j) {
            ThrashPair& p = read.back().theoryPairs[static_cast<std::size_t>(j)];
            if (!f.real(p.mz) || !f.real(p.abundance)) {
                error = f.atEnd()
                            ? "The cluster list ends early, in pair " + std::to_string(j + 1) + where + "."
                            : "Pair " + std::to_string(j + 1) + where + " cannot be read.";
                return -1;
            }
            if (saved && p.mz == 0) {
                p = {};
                break;
            }
        }
    }
    clusters = std::move(read);
    return 0;
}

int ReadThrashPeakList(const std::string& path, int capacity, std::vector<ThrashClusterRecord>& clusters,
                       std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, error))
        return -1;
    return ParseThrashPeakList(text, capacity, clusters, error);
}

namespace {
// What a user is told the file must look like whenever its layout is not the expected one.
constexpr const char* kSequenceLayout =
    "\nA sequence file holds a name, the number of residues and the one-letter sequence as one "
    "word, for example:\nubiquitin 76 "
    "MQIFVKTLTGKTITLEVEPSDTIENVKAKIQDKEGIPPDQQRLIFAGKQLEDGRTLSDYNIQKESTLHLVLRLRGG";
} // namespace

int ParseThrashSequence(const std::string& text, ThrashSequence& sequence, std::string& error) {
    Fields f(text);
    std::string name, letters;
    long long n = 0;
    // A layout fault: what is wrong, then what the file must look like.
    const auto layoutError = [&error](const std::string& what) {
        error = what + kSequenceLayout;
        return -1;
    };
    if (!f.word(name))
        return layoutError("The sequence file is empty.");
    if (name.front() == '>')
        return layoutError("This is a FASTA file, which Load Sequence does not read.");
    if (!f.integer(n) || n <= 0)
        return layoutError("The sequence file has no valid sequence length after its name.");
    if (n > static_cast<long long>(text.size())) {
        error = "The sequence length " + std::to_string(n) + " is longer than the file.";
        return -1;
    }
    if (!f.word(letters))
        return layoutError("The sequence file has no sequence after its length.");
    if (static_cast<long long>(letters.size()) != n)
        return layoutError("The sequence has " + std::to_string(letters.size()) +
                           " letters; the file gives its length as " + std::to_string(n) + ".");
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (!IsResidue(letters[i])) {
            error = std::string("The letter '") + letters[i] + "' at position " + std::to_string(i + 1) +
                    " is not an amino-acid residue.";
            return -1;
        }
    }
    sequence = {name, letters};
    return 0;
}

int ReadThrashSequence(const std::string& path, ThrashSequence& sequence, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, error))
        return -1;
    return ParseThrashSequence(text, sequence, error);
}
