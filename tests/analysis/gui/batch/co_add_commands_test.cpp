/*
 * Drives co-adding of QUARN transients from the parent menu, with scripted file choices. The tests
 * check which files join the sum: unreadable or shorter files are refused, longer ones are added,
 * and Stop at different moments keeps files out. SED files average both parts into a pair, and no
 * readable file leaves no spectrum. The fixture writes files with every sample set to one value,
 * so any index shows the result.
 */
#include "analysis/gui/batch/co_add_commands.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/panels/batch/add.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/phase/phase_globals.h"

#include <QTimer>

#include <cmath>

namespace {

class CoAddCommands : public StartedWorkbench {
protected:
    std::string transient(const std::string& name, float value, int points = 64) {
        testsupport::QuarnFileSpec s;
        s.header = testsupport::dataParameterLines(points, "float");
        s.samples.assign(static_cast<std::size_t>(points), value);
        return testsupport::writeQuarnFile(dir / name, s).string();
    }
    // Four points, with the first part set to re and the second to im, so each part's average can
    // be checked on its own.
    std::string sedFile(const std::string& name, double re, double im) {
        testsupport::QuarnFileSpec s;
        s.header = {"Data Parameters:", "Data Points: 4", "Storage Type: float", "Collection Mode: SED",
                    "Bandwidth: 1000000"};
        s.samples.assign(4, re);
        s.sed = true;
        s.second.assign(4, im);
        return testsupport::writeQuarnFile(dir / name, s).string();
    }
};

} // namespace

TEST_F(CoAddCommands, AnUnreadableFirstFileIsSkippedAShorterOneRefusedAndALongerOneAdded) {
    agree();
    std::ofstream(dir / "a_bad.dat") << "nothing here\n";
    // Unreadable a_bad, base b (2), shorter c_short (32 points), d (4) and longer e_long (96
    // points).
    const std::vector<std::string> files{(dir / "a_bad.dat").string(), transient("b.dat", 2.0f),
                                         transient("c_short.dat", 9.0f, 32), transient("d.dat", 4.0f),
                                         transient("e_long.dat", 6.0f, 96)};
    popups->multiFileAnswers.push_back(files);
    menu(PARENTMENU_FILE_ADDSPECT_QUARN);
    EXPECT_EQ(popups->ofKind("multifile").back().title, "Open Multiple QUARN Files");
    ASSERT_GE(CurrentSlotIndex, 0);
    const SpectrumRecord& r = panels[CurrentSlotIndex].spectrum;
    // b, d and e are summed. Point 63 exists in all three, and (2 + 4 + 6) / 3 gives 4, so the sum
    // is averaged. The result keeps the base's 64 points.
    EXPECT_EQ(r.description, "Sum of 3 Files");
    EXPECT_EQ(r.path, files[1]); // the base is the first file read
    ASSERT_EQ(r.data.size(), 64u);
    EXPECT_FLOAT_EQ(r.data[63], 4.0f);
    const auto messages = popups->ofKind("message");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().text.find("a_bad.dat"), std::string::npos);
    EXPECT_NE(messages.back().text.find("c_short.dat"), std::string::npos);
    // The longer file was added, so it is not among the files named as skipped.
    EXPECT_EQ(messages.back().text.find("e_long.dat"), std::string::npos);
    EXPECT_EQ(AddPanelHandle, -1);
}

TEST_F(CoAddCommands, StopPressedWhileTheFirstFileIsReadKeepsTheNextOneOut) {
    agree();
    // Answers yes to the Stop question.
    popups->confirmAnswers.push_back(true);
    // Stop is pressed while the base file is handled, before the summation of later files.
    QTimer::singleShot(0, [] {
        if (AddPanelHandle > 0)
            ui::callCtrlCallback(AddPanelHandle, ADD_STOP, ui::EVENT_COMMIT);
    });
    popups->multiFileAnswers.push_back(
        {transient("a.dat", 2.0f), transient("b.dat", 4.0f), transient("c_long.dat", 6.0f, 96)});
    menu(PARENTMENU_FILE_ADDSPECT_QUARN);
    ASSERT_EQ(popups->ofKind("confirm").size(), 1u);
    ASSERT_GE(CurrentSlotIndex, 0);
    const SpectrumRecord& r = panels[CurrentSlotIndex].spectrum;
    // Only a.dat is kept, so its value of 2 stays unchanged.
    EXPECT_EQ(r.description, "Sum of 1 Files");
    EXPECT_FLOAT_EQ(r.data[10], 2.0f);
}

TEST_F(CoAddCommands, StopPressedWhileALaterFileIsReadKeepsThatFileOut) {
    agree();
    popups->confirmAnswers.push_back(true);
    // The interface runs once the base is listed, and again while the second file is in hand
    // (one file handled both times): Stop is pressed then.
    int runs = 0;
    QTimer press;
    // Runs at every event pump. It counts the pumps at which ADD_FINISHED reads 1 and presses Stop
    // on the second, while b.dat is in hand.
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (AddPanelHandle > 0 && ui::ctrlInt(AddPanelHandle, ADD_FINISHED) == 1 && ++runs == 2)
            ui::callCtrlCallback(AddPanelHandle, ADD_STOP, ui::EVENT_COMMIT);
    });
    press.start(0);
    popups->multiFileAnswers.push_back(
        {transient("a.dat", 2.0f), transient("b.dat", 4.0f), transient("c_long.dat", 6.0f, 96)});
    menu(PARENTMENU_FILE_ADDSPECT_QUARN);
    ASSERT_EQ(popups->ofKind("confirm").size(), 1u);
    ASSERT_GE(CurrentSlotIndex, 0);
    EXPECT_EQ(panels[CurrentSlotIndex].spectrum.description, "Sum of 1 Files");
    // If b.dat had been added, point 10 would read 3.
    EXPECT_FLOAT_EQ(panels[CurrentSlotIndex].spectrum.data[10], 2.0f);
}

TEST_F(CoAddCommands, SedFilesAverageBothPartsIntoAPair) {
    agree();
    popups->multiFileAnswers.push_back({sedFile("s1.dat", 2, 10), sedFile("s2.dat", 4, 30)});
    menu(PARENTMENU_FILE_ADDSPECT_QUARNSED);
    ASSERT_GE(phased_data, 0);
    ASSERT_GE(DispersionIndex, 0);
    // First parts 2 and 4 average to 3, and second parts 10 and 30 average to 20; the second part
    // goes to the dispersion slot.
    EXPECT_FLOAT_EQ(panels[phased_data].spectrum.data[1], 3.0f);
    EXPECT_FLOAT_EQ(panels[DispersionIndex].spectrum.data[1], 20.0f);
    EXPECT_EQ(panels[phased_data].spectrum.description, "Sum of 2 Files");
}

TEST_F(CoAddCommands, NoReadableFileShowsNothing) {
    agree();
    std::ofstream(dir / "x.dat") << "x\n";
    popups->multiFileAnswers.push_back({(dir / "x.dat").string()});
    menu(PARENTMENU_FILE_ADDSPECT_QUARN);
    // A slot index of -1 means that no spectrum was added.
    EXPECT_EQ(CurrentSlotIndex, -1);
}
