/*
 * Checks the job parameter reader through both its entry points: text and file. Good cases compare
 * each setting read (its key's index in kJobKeys, its value, its place in file order) with an
 * expectation. Bad cases check that one bad line refuses the whole file and that the message names
 * that line. Single tests cover long lines read in 499-character pieces and a file that cannot be
 * opened. keyOf turns a key's text into its table index, so expectations can be written as key
 * text.
 */
#include "analysis/batch/jobs/job_parameter_file.h"

#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

// Searches the key table in order for exactly this text and returns -1 when it is absent, so a
// misspelt expected key makes the comparison fail.
int keyOf(const char* text) {
    for (int k = 0; k < kJobKeyCount; ++k)
        if (std::strcmp(kJobKeys[k].text, text) == 0)
            return k;
    return -1;
}

struct Good {
    const char* name;
    std::string text;
    // Repeated keys stay as separate entries, since the reader keeps every line it applies rather
    // than only the last value of each key.
    std::vector<std::pair<const char*, double>> settings; // in file order
};

class JobParameterGood : public ::testing::TestWithParam<Good> {};

TEST_P(JobParameterGood, SetsTheKeysItHolds) {
    const JobParameterReading r = ReadJobParameterText(GetParam().text);
    ASSERT_TRUE(r.ok) << r.message;
    // The sizes are asserted before the loop so that the indexed loop stays inside both vectors.
    ASSERT_EQ(r.settings.size(), GetParam().settings.size());
    for (std::size_t i = 0; i < r.settings.size(); ++i) {
        EXPECT_EQ(r.settings[i].key, keyOf(GetParam().settings[i].first)) << i;
        EXPECT_DOUBLE_EQ(r.settings[i].value, GetParam().settings[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobParameterGood,
    ::testing::Values(
        Good{"OneLine", "Analysis Mode=1\n", {{"Analysis Mode=", 1}}}, Good{"Empty", "", {}},
        Good{"UnknownLinesIgnored", "hello\nZero Fills=2\nno key here\n", {{"Zero Fills=", 2}}},
        // "Recal S1O1=" holds no "Recal S1=": only S1O1 is set.
        Good{"S1O1IsNotS1", "Recal S1O1=1\n", {{"Recal S1O1=", 1}}},
        // Every line is applied in order, so the last line of a key wins.
        Good{"RepeatedKey", "Steps=10\nSteps=20\n", {{"Steps=", 10}, {"Steps=", 20}}},
        Good{"CrLf",
             "Truncations=1\r\nAuto Calibration=2.5\r\n",
             {{"Truncations=", 1}, {"Auto Calibration=", 2.5}}},
        Good{"NoFinalLineEnd", "Calibration Type=4", {{"Calibration Type=", 4}}},
        Good{"WrittenOutWholeNumber", "1H Minimum%=5.0\n", {{"1H Minimum%=", 5}}},
        Good{"TrailingBlanks", "Kendrick=0.75  \n", {{"Kendrick=", 0.75}}},
        Good{"NegativeLimit", "12C Maximum%=-1\n", {{"12C Maximum%=", -1}}},
        // The first key of the table that occurs in a line is the one it sets.
        Good{"FirstMatchingKey", "Start Phase (degrees)=12.5\n", {{"Start Phase (degrees)=", 12.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Bad {
    const char* name;
    std::string text;
    int line;
    const char* says;
};

class JobParameterBad : public ::testing::TestWithParam<Bad> {};

TEST_P(JobParameterBad, RefusesTheWholeFileNamingTheLine) {
    const JobParameterReading r = ReadJobParameterText(GetParam().text);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.settings.empty());
    EXPECT_EQ(r.errorLine, GetParam().line);
    EXPECT_NE(r.message.find("Line " + std::to_string(GetParam().line) + ":"), std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find(GetParam().says), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobParameterBad,
    ::testing::Values(Bad{"NotANumber", "Analysis Mode=1\nSteps=abc\n", 2, "\"abc\" is not a number"},
                      // A blank in front of the key moves the place where the value is read onto the "=".
                      Bad{"BlankBeforeKey", " Steps=360\n", 1, "is not a number"},
                      Bad{"NoValue", "Zero Fills=\n", 1, "no value"},
                      Bad{"RealInACount", "Steps=2.5\n", 1, "not a whole number"},
                      Bad{"RingIndexOutside", "Calibration Type=5\n", 1, "outside"},
                      Bad{"CheckBoxTwo", "Recal HC=2\n", 1, "outside"},
                      Bad{"StepsAbove360", "x\r\ny\r\nSteps=361\r\n", 3, "outside"},
                      Bad{"TextAfterNumber", "Kendrick=0.5ppm\n", 1, "not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// With 499 'x' characters, "Steps=" starts exactly at character 499, the first character of the
// second piece, so that piece holds the whole key and its value.
TEST(JobParameterFile, LongLinesAreReadInPiecesOf499Characters) {
    // The key stands at character 499: it starts the second piece, so its value is read.
    const std::string longLine = std::string(499, 'x') + "Steps=42";
    JobParameterReading r = ReadJobParameterText(longLine + "\n");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.settings.size(), 1u);
    EXPECT_EQ(r.settings[0].value, 42);
    EXPECT_EQ(r.settings[0].line, 1);
    // Cut through the middle of the key, neither piece holds it.
    r = ReadJobParameterText(std::string(496, 'x') + "Steps=42\n");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.settings.empty());
}

TEST(JobParameterFile, AFileThatCannotBeReadIsRefused) {
    testsupport::ScratchDir dir;
    JobParameterReading r = ReadJobParameterFile((dir / "missing.txt").string());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 0);
    EXPECT_NE(r.message.find("Cannot open the job parameter file"), std::string::npos);
    // Written in binary mode so that the "\r\n" reaches the file unchanged, and the file path
    // meets the same line ending as the CrLf text case.
    std::ofstream(dir / "job.txt", std::ios::binary) << "Apodization=2\r\n";
    r = ReadJobParameterFile((dir / "job.txt").string());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.settings.size(), 1u);
    EXPECT_EQ(r.settings[0].key, keyOf("Apodization="));
}

} // namespace
