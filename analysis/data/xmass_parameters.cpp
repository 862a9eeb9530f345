/*
 * Builds the acquisition and processing parameter files as JCAMP-DX text. ParameterText starts
 * from the shared header and appends "##$KEY= value " lines through scalar, which every other
 * builder method calls. finish then closes the text with "##END=" and a tail. Most values come
 * from fixed blank-separated lists whose "{NAME}" placeholders are replaced by strings computed
 * from the spectrum record. XmassAcquText fills those from the record's calibration, bandwidth and
 * point count, and XmassProcText fills only SI. The order of the calls in each function is the
 * order of the lines in the file.
 */
#include "analysis/data/xmass_parameters.h"

#include "platform/text/number_format.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<std::string_view, std::string>>;

// The fixed scalars of the acquisition file in their order; "{NAME}" stands for a value taken
// from the spectrum.
constexpr std::string_view kAcquScalars =
    "ADCINSL=1 AQLOCK=yes AQSmode=0 AQ_mod=0 AqDSize=8192 BF1=96 BF2=498 BF3=100 BF4=100 BF5=100 "
    "BF6=100 BF7=100 BF8=100 BYTORDA=1 CFDGTYP=0 CFRGTYP=5 CNdl=0 Calmet=0 CapEnt=-3800 CapExit=210 "
    "ChromDe=0 Console=1 Cyl=0 DATE=0 DCOff1=0 DDSMOD1=yes DDSMOD2=yes DDSMOD3=yes DE=4.5 DECIM=1 "
    "DETP=0 DEV2=0 DIGMOD=0 DIGTYP=2 DIP=0 DM=1 DPL2=0 DPL4=0 DR=16 DS=0 DSPFIRM=0 DSPFVS=0 "
    "DW=0.40726089 DryFlow=35 DrySW=0 DryTemp=250 EC=0 EM=1 ENT=0 ETP=0 EV1=1 EV2=0 EXC_AMP=100 "
    "EXC_CTL=0 EXC_RAD=100 EXC_hi=1000 EXC_low=38000 EndP=-3500 EsiMode=0 Extract=0 FMOD=0 FOCL1=0 "
    "FOCL2=0 FOV=20 FR_low={FR_low} FW=2500 GCT=-1 GRD=0.0100001 HEC=0 HES=0 HVO=0 HVSW=0 IHEF=0 "
    "IIE=0 IM=1 INH=0 JRAD=250 ML1={ML1} ML2={ML2} ML3=0 MODFLT1=0 MODFLT2=0 MW_cent=571.50000 "
    "MW_high=3000.0000 MW_low={MW_low} NBADCSL=no NBL=1 NC=0 NF=1 NS=0 NebFlow=30 NebSW=0 NebTemp=300 "
    "O1=92982.9024627947 O2=0 O3=0 O4=0 O5=0 O6=0 O7=0 O8=0 OFFSET=-998132.903372704 PAPS=0 PHP=1 "
    "PL1=0 PL2=0 PL3=0 PL4=0 PL9=0 PR=1 PSH=0 PV1=1 PV2=1 QNP=1 RECGAIN=yes RFAmp=500 RG=1 RGAIN=0 "
    "SEOUT=0 SF=51437.6163482666 SFO1=96.039 SFO2=498 SFO3=100 SFO4=100 SFO5=100 SFO6=100 SFO7=100 "
    "SFO8=100 SOH=0 SOTYPE=0 SP07=0 ST=0 SW=5005.97914145604 SW_h={SW_h} SYSTA=0 Skim1=0 TD={TD} "
    "TIME=60 TP07=0 TRAMP=0 Trap=0 V9=5 VD={VD} VP=0 VSEL=0 XBB=12 XDFL=0 XFC=25000 XHEF=0 XHR=45 "
    "XIE=70 YDFL=0 YMAX_a=0 YMIN_a=0";

// The fixed scalars of the processing file, with SI as the only placeholder. Entries are split at
// every blank, so no value in either list may contain one; bracketed values such as "<unknown>"
// are written exactly as they stand.
constexpr std::string_view kProcScalars =
    "ABSF1=10 ABSF2=0 ABSG=5 ALPHA=0 AZFE=0.1 AZFW=0.5 BCFW=0 BC_mod=1 BYTORDP=1 CLPTS=0 CLSTAT=0 "
    "COROFFS=0 DATMOD=1 DC=1 FTSIZE=1024 FT_mod=5 FidCorI=1 FidCorR=0.5 GAMMA=1 GB=0.3 INTBC=1 "
    "INTSCL=1 ISEN=128 LB=-3.0000000 LPBIN=0 MAXI=2.0000000 MAXPKS=200 MC2=0 MEAN=0 ME_mod=0 "
    "MI=0.0080962172 MPWCH=1000 NCOEF=0 NC_proc=0 NSP=1 NTH_PF=0 NTH_PI=0 NZP=0 PC=4 PHC0=0 PHC1=0 "
    "PH_mod=2 PKNL=0 PPERC=50 PP_meth=0 REVERSE=yes SI={SI} SIC_gco=0 SIC_gct=0 SIC_ion=0 SIC_max=0 "
    "SIC_min=0 SSB=0 STSI=0 STSR=0 SW_p=100 SYMM=0 S_DEV=0 TDeff=0 TIC_gco=0 TIC_gct=0 TIC_hig=0 "
    "TIC_low=0 TIC_max=-1E+38 TIC_min=1E+38 TIC_rhi=1 TIC_rlo=1 TICcorr=2 TILT=no TM1=0.1 "
    "TM2=0.89999998 WDW=0 XDIM=64 YMAX_p=0 YMIN_p=0 CLDATE=<unknown> CLREFNM=<unknown> DFILT=<> "
    "II_path=<> IR_path=<> RI_path=<> RR_path=<> SREGLST=<RRRRRRRRRRRRRRR> TI=<>";

// Builds a parameter file line by line.
class ParameterText {
public:
    // Starting from the header means every text built here begins with the same lines, whichever
    // file it becomes.
    ParameterText() : text_(kXmassHeader) {}

    // Each line is "##$", the key, "= ", the value, a trailing blank and a single line feed:
    // scalar("TD", "8192") appends "##$TD= 8192 \n".
    void scalar(std::string_view key, std::string_view value) {
        text_ += "##$";
        text_ += key;
        text_ += "= ";
        text_ += value;
        text_ += " \n";
    }

    // A blank-separated list of KEY=VALUE; "{NAME}" values are looked up in `computed`.
    void scalars(std::string_view list, const Values& computed = {}) {
        while (!list.empty()) {
            // find gives npos for the last entry, and the min turns that into the list's size, so
            // the last entry runs to the end of the list.
            const std::size_t end = std::min(list.find(' '), list.size());
            const std::string_view entry = list.substr(0, end);
            // Drops the entry and the blank after it. On the last entry, end + 1 would pass the
            // size; the clamp empties the list instead, which ends the loop.
            list.remove_prefix(std::min(end + 1, list.size()));
            // An entry without '=' gives npos here, and npos + 1 wraps to 0, so both the key and
            // the value become the whole entry.
            const std::size_t eq = entry.find('=');
            std::string_view value = entry.substr(eq + 1);
            // Trace of "TD={TD}": the key is "TD" and the value "{TD}", which matches the computed
            // name "TD" and becomes, say, "8192". A placeholder with no matching name is written
            // literally, braces included.
            if (value.front() == '{')
                for (const auto& [name, v] : computed)
                    if (value == "{" + std::string(name) + "}")
                        value = v;
            scalar(entry.substr(0, eq), value);
        }
    }

    // An array of `count` values given as its value lines (up to eight values each).
    void array(std::string_view key, int count, std::initializer_list<std::string_view> lines) {
        // The heading value is the index range: count 32 gives "(0..31)". The given lines follow
        // verbatim and are not checked against count.
        scalar(key, "(0.." + std::to_string(count - 1) + ")");
        for (std::string_view line : lines) {
            text_ += line;
            text_ += " \n";
        }
    }

    // An array of `count` equal values, eight to a line.
    void filled(std::string_view key, int count, std::string_view value) {
        scalar(key, "(0.." + std::to_string(count - 1) + ")");
        for (int i = 0; i < count; ++i) {
            text_ += value;
            // A line feed follows every eighth value and the last one. For example, count 4 gives
            // the single line "10 10 10 10 \n", and count 32 gives four full lines.
            text_ += (i % 8 == 7 || i == count - 1) ? " \n" : " ";
        }
    }

    // KEY followed by each suffix in the given order, all set to `value`.
    void named(std::string_view key, std::initializer_list<int> suffixes, std::string_view value) {
        // The lines appear in the suffixes' order as passed, so SPNAM10 can come before SPNAM2
        // when the caller lists it first.
        for (int i : suffixes)
            scalar(std::string(key) + std::to_string(i), value);
    }

    std::string finish(std::string_view tail) {
        text_ += "##END=\n";
        text_ += tail;
        // Moving the text out leaves the builder without its text, so finish is the last call made
        // on a builder.
        return std::move(text_);
    }

private:
    std::string text_;
};

std::string sixDecimals(double v) {
    // Always six digits after the point, so a float such as 0.5f is written as "0.500000".
    return text::formatFixed(v, 6);
}

} // namespace

std::string XmassAcquText(const SpectrumRecord& r, bool acqus) {
    // The mass calibration in XMASS's terms, each value kept in single precision as XMASS
    // stores it; ML2 and MW_low are derived from the rounded ML1.
    const double a = r.cal_a;
    const double b = r.cal_b;
    // With cal_b equal to 0, FR_low is cal_a / 3000, ML2 is 0, and MW_low is ML1 divided by the
    // bandwidth.
    const float frLow = static_cast<float>(a / 3000.0 + b / a);
    const float ml1 = static_cast<float>(a);
    // ML2 divides by the float ML1, not by a, so it matches the ML1 value that is written. MW_low
    // in turn uses this float ML2.
    const float ml2 = static_cast<float>(-b / ml1);
    const float mwLow = static_cast<float>(ml1 / (ml2 + r.bandwidth));
    const Values computed = {
        {"FR_low", sixDecimals(frLow)},
        {"ML1", sixDecimals(ml1)},
        {"ML2", sixDecimals(ml2)},
        {"MW_low", sixDecimals(mwLow)},
        {"SW_h", sixDecimals(r.bandwidth)},
        {"TD", std::to_string(r.point_count)},
        {"VD", acqus ? "0" : sixDecimals(0.0)},
    };

    ParameterText p;
    // Each call appends to the text, so moving a call also moves its lines within the file.
    p.scalars(kAcquScalars, computed);
    p.filled("AE", 4, "10");
    p.filled("APA", 4, "100");
    p.scalar("AQ_DATE", "<unknown>");
    p.filled("AR", 4, "20");
    p.filled("CALME", 32, "0");
    p.filled("CALMR", 32, "0");
    p.filled("CLUPA", 4, "25");
    p.filled("CNST", 32, "1");
    p.array("D", 32, {"50000 10000 0 0 100 215000 0 0", "0 1000 0 0 0 0 0 0"});
    p.filled("DBL", 8, "120");
    p.filled("DL", 8, "120");
    p.scalars("ExpFile=<UNKNOWN> F1LIST=<111111111111111> F2LIST=<222222222222222> "
              "F3LIST=<333333333333333>");
    // Writes FQ1LIST to FQ8LIST, each with a value carrying its own number, such as "<freqlist3>".
    for (int i = 1; i <= 8; ++i)
        p.scalar("FQ" + std::to_string(i) + "LIST", "<freqlist" + std::to_string(i) + ">");
    p.filled("IN", 32, "0.001");
    p.filled("INP", 32, "0");
    p.scalar("INSTRUM", "<spect>");
    p.filled("JHIGH", 4, "1000");
    p.filled("JLOW", 4, "100");
    p.filled("JSB", 4, "20000");
    p.filled("JSHA", 4, "20");
    p.filled("JSWA", 4, "100");
    p.filled("L", 32, "1");
    p.scalar("M1LIST", "<se__curr_m1>");
    p.array("P", 32, {"0 5000 5000 12 119 1 0 1", "1 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0"});
    p.filled("PI", 4, "100");
    p.filled("PIoff", 4, "0");
    p.filled("PL", 32, "120");
    p.scalar("PULPROG", "<>");
    p.array("PV", 8, {"0 0.00024336683 0.00049698382 0 0 0 0 0"});
    p.filled("ROUTWD1", 24, "0");
    p.filled("ROUTWD2", 24, "0");
    p.filled("SEL", 4, "0.5");
    p.filled("SE_BLKS", 128, "no");
    p.filled("SP", 16, "150");
    p.named("SPNAM", {0, 1, 10, 11, 12, 13, 14, 15, 2, 3, 4, 5, 6, 7, 8, 9}, "<gauss>");
    p.filled("SPOFFS", 16, "0");
    p.filled("TL", 8, "15");
    p.filled("TP", 8, "150");
    p.named("TPNAME", {0, 1, 2, 3, 4, 5, 6, 7}, "<gauss>");
    p.filled("TPOFFS", 8, "0");
    p.scalars("VCLIST=<CCCCCCCCCCCCCCC> VDLIST=<DDDDDDDDDDDDDDD> VPLIST=<PPPPPPPPPPPPPPP>");
    // The acquisition texts end with two more line feeds after "##END=\n".
    return p.finish("\n\n");
}

std::string XmassProcText(const SpectrumRecord& r) {
    ParameterText p;
    // SI equals the record's point count, the same value the acquisition file writes as TD.
    p.scalars(kProcScalars, {{"SI", std::to_string(r.point_count)}});
    return p.finish("");
}
