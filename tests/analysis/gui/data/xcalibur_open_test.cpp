// Opening an Xcalibur file from the menu: the user types the scan to read when the file holds
// several, and the reader's warnings are shown after the prompt.
#include "analysis/gui/data/reader_messages.h"
#include "platform/runtime/popups.h"
#include "support/fake_raw_file.h"

#include <gtest/gtest.h>

namespace {

TEST(XcaliburOpen, TheUserTypesTheScanAndIsWarnedOfOneThatDoesNotExist) {
    ScopedFakeRawFiles rawFiles;
    fakeRaw.lastScan = 5;
    struct Case {
        const char* answer;
        int scan;
        bool warned;
    };
    for (const Case& c : {Case{"3", 3, false}, Case{"abc", 1, true}, Case{"6", 1, true}}) {
        SCOPED_TRACE(c.answer);
        ui::ScopedScriptedResponder popups;
        popups->promptAnswers.push_back(c.answer);
        SpectrumRecord rec;
        ASSERT_EQ(Get_Xcalibur_Data("run.raw", rec, 0), 0);
        EXPECT_EQ(fakeRaw.scanRead, c.scan);
        ASSERT_EQ(popups->records.size(), c.warned ? 2u : 1u);
        EXPECT_EQ(popups->records[0].title, "Xcalibur RAW file contains Multple Files : Please Select One");
        EXPECT_EQ(popups->records[0].text, "This file contains 5 files. Please choose one");
        if (c.warned) {
            EXPECT_TRUE(popups->shown("Scan Number sleceted does not exist", "Scan 1 was chosen instead."));
        }
    }
    ui::ScopedScriptedResponder popups;
    popups->promptAnswers.push_back("\x18");
    SpectrumRecord rec;
    EXPECT_EQ(Get_Xcalibur_Data("run.raw", rec, 0), -1);
    EXPECT_EQ(popups->records.size(), 1u) << "a cancelled choice shows nothing more";
}

} // namespace
