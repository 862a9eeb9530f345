/*
 * Turns a batch run's results into CSV text. For each file, EmptyMaxPeaks gives the include
 * windows and FindMaxPeaks fills in the highest peak of each; MaxPeakHeader and MaxPeakRow then
 * format those for the max-peak CSV. For the group statistics, MakeFileGroups must first see the
 * whole list so each group's flat arrays are sized; AddGroupMember then stores each file's maxima
 * in turn, and FileGroupBlock reduces them to a mean and a standard deviation per window.
 * AutoCalSummaryRows builds one file's rows for the five auto-calibration summaries.
 */
#include "analysis/batch/batch_summaries.h"

#include "platform/signal/vector_stats.h"
#include "platform/text/printf_text.h"

using text::printfString;

std::vector<MaxPeakEntry> EmptyMaxPeaks(const std::vector<MzRange>& includeRows) {
    std::vector<MaxPeakEntry> windows;
    for (const MzRange& r : includeRows) {
        MaxPeakEntry e;
        e.low = r.low;
        e.high = r.high;
        windows.push_back(e);
    }
    return windows;
}

void FindMaxPeaks(std::vector<MaxPeakEntry>& windows, const std::vector<BatchPickedPeak>& peaks) {
    for (MaxPeakEntry& w : windows)
        for (const BatchPickedPeak& p : peaks)
            if (w.low <= p.mz && p.mz <= w.high && p.height > w.height) {
                w.height = p.height;
                w.mz = p.mz;
                w.sn = p.sn;
                w.frequency = p.rawFrequency;
            }
}

std::string MaxPeakHeader(int windows, bool withSn, bool withFreq) {
    std::string s;
    for (int w = 1; w <= windows; ++w) {
        // Each window after the first opens with blank columns that match the lead MaxPeakRow puts
        // before its values, so header and row columns line up.
        if (withSn && withFreq)
            s += w == 1 ? std::string("Filename, , Max Mass 1, Max Frequency 1, Max Amp 1, S/N 1")
                        : printfString(", , , Max Mass %i, Max Frequency %i, Max Amp %i, S/N %i", w, w, w, w);
        else if (withSn)
            s += w == 1 ? std::string("Filename, , Max Mass 1, Max Amp 1, S/N 1")
                        : printfString(", , Max Mass %i, Max Amp %i, S/N %i", w, w, w);
        else
            s += w == 1 ? std::string("Filename, , Max Mass 1, Max Amp 1")
                        : printfString(", Max Mass %i, Max Amp %i", w, w);
    }
    // With no windows the loop adds nothing, and the header is just the file column.
    if (windows < 1)
        s = "Filename, ";
    return s + "\n";
}

std::string MaxPeakRow(const std::string& path, const std::vector<MaxPeakEntry>& windows, bool withSn,
                       bool withFreq) {
    std::string s = path + ", ";
    for (std::size_t w = 0; w < windows.size(); ++w) {
        const MaxPeakEntry& e = windows[w];
        // Gives the empty columns between windows: two with S/N and frequency, one with S/N only,
        // none otherwise. For example, the "path, " prefix plus ", mz, amp" gives "path, , mz,
        // amp", under "Filename, , Max Mass 1, Max Amp 1".
        const char* lead = w == 0 ? "" : withSn && withFreq ? ", , " : withSn ? ", " : "";
        s += lead;
        if (withSn && withFreq)
            s += printfString(", %f, %f, %f, %f", e.mz, e.frequency, e.height, e.sn);
        else if (withSn)
            s += printfString(", %f, %f, %f", e.mz, e.height, e.sn);
        else
            s += printfString(", %f, %f", e.mz, e.height);
    }
    return s + "\n";
}

std::string BatchGroupName(const std::string& path) {
    // The search covers the whole path, directories included: "run_01.raw" gives "run", while
    // "/data/a_b/x.raw" gives "/data/a".
    const std::size_t under = path.find_last_of('_');
    return under == std::string::npos ? path : path.substr(0, under);
}

std::vector<BatchFileGroup> MakeFileGroups(const std::vector<std::string>& files, int windows) {
    std::vector<BatchFileGroup> groups;
    for (const std::string& f : files) {
        const std::string name = BatchGroupName(f);
        // A path that occurs twice in the list counts as two members of its group.
        const int g = FileGroupIndex(groups, f);
        if (g >= 0) {
            ++groups[static_cast<std::size_t>(g)].members;
            continue;
        }
        BatchFileGroup group;
        group.name = name;
        group.members = 1;
        groups.push_back(std::move(group));
    }
    for (BatchFileGroup& g : groups) {
        // Slot count is members × windows, with a negative window count taken as 0, so the arrays
        // of an empty window set stay empty.
        const std::size_t n =
            static_cast<std::size_t>(g.members) * static_cast<std::size_t>(std::max(windows, 0));
        g.mz.assign(n, 0.0);
        g.sn.assign(n, 0.0);
        g.freq.assign(n, 0.0);
    }
    return groups;
}

int FileGroupIndex(const std::vector<BatchFileGroup>& groups, const std::string& path) {
    const std::string name = BatchGroupName(path);
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].name == name)
            return static_cast<int>(g);
    return -1;
}

void AddGroupMember(BatchFileGroup& group, const std::vector<MaxPeakEntry>& windows) {
    // Calls beyond the member count are ignored. The k-th call fills member k, whatever the file's
    // place in the list.
    if (group.fill >= group.members)
        return;
    const std::size_t w = windows.size();
    for (std::size_t i = 0; i < w; ++i) {
        const std::size_t at = static_cast<std::size_t>(group.fill) * w + i;
        // Stops if the window count passed here exceeds the one the arrays were sized for.
        if (at >= group.mz.size())
            break;
        group.mz[at] = windows[i].mz;
        group.sn[at] = windows[i].sn;
        group.freq[at] = windows[i].frequency;
    }
    ++group.fill;
}

std::string FileGroupBlock(const std::vector<BatchFileGroup>& groups, int windows, bool withFreq) {
    std::string s = "\n";
    for (int w = 1; w <= windows; ++w) {
        if (withFreq)
            s += w == 1
                     ? std::string("Filegroup, Number of members, Average mz 1, Sdev mz 1, Average Freq 1, "
                                   "Sdev Freq 1,Average sn 1, Sdev sn 1")
                     : printfString(
                           ",Average mz %i, Sdev mz %i, Average Freq %i, Sdev Freq %i, Average sn %i, "
                           "Sdev sn %i",
                           w, w, w, w, w, w);
        else
            s += w == 1 ? std::string(
                              "Filegroup, Number of members, Average mz 1, Sdev mz1, Average sn 1, Sdev sn 1")
                        : printfString(",Average mz %i, Sdev mz %i, Average sn %i, Sdev sn %i", w, w, w, w);
    }
    s += "\n";
    for (const BatchFileGroup& g : groups) {
        // The statistics run over all members, so members never added enter as zeros and pull the
        // mean toward 0.
        const std::size_t n = static_cast<std::size_t>(g.members);
        s += g.name + printfString(", %i", g.members);
        for (int w = 0; w < windows; ++w) {
            std::vector<double> mz(n), sn(n), fr(n);
            for (std::size_t k = 0; k < n; ++k) {
                // Member k's value for window w, laid out as in AddGroupMember.
                const std::size_t at = k * static_cast<std::size_t>(windows) + static_cast<std::size_t>(w);
                mz[k] = g.mz[at];
                sn[k] = g.sn[at];
                fr[k] = g.freq[at];
            }
            s += printfString(", %f, %f", sig::mean(mz.data(), n), sig::stdDev(mz.data(), n));
            if (withFreq)
                s += printfString(", %f, %f", sig::mean(fr.data(), n), sig::stdDev(fr.data(), n));
            s += printfString(", %f, %f", sig::mean(sn.data(), n), sig::stdDev(sn.data(), n));
        }
        s += "\n";
    }
    return s;
}

std::vector<std::string> AutoCalSummaryRows(const std::string& name, const AutoCalOutcome& o) {
    std::vector<std::string> rows(5);
    rows[SUMMARY_TOTAL_ABUNDANCE] = printfString("%s, %f\n", name.c_str(), o.totalAbundance);
    rows[SUMMARY_ABUNDANCE] = printfString("%s, %f\n", name.c_str(), o.calibrantAbundance);
    rows[SUMMARY_A_TERM] = printfString("%s, %f\n", name.c_str(), o.a);
    rows[SUMMARY_B_TERM] = printfString("%s, %f\n", name.c_str(), o.b);
    // The first line of the mass-accuracy block holds the name and the column titles. Each label
    // and its ppm error then follow on a line of their own, under an empty first column.
    std::string accuracy = name + ", m/z, Error (ppm)\n";
    for (const auto& [label, error] : o.accuracy)
        accuracy += ", " + label + printfString(", %f\n", error);
    rows[SUMMARY_MASS_ACCURACY] = accuracy;
    return rows;
}
