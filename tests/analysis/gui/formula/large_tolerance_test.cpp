// The question before a formula search whose tolerance reaches 1 Da: Yes quits; No goes on
// after a note worded for the calculator that asked.
#include "analysis/gui/formula/large_tolerance.h"
#include "platform/runtime/popups.h"

#include <gtest/gtest.h>

namespace {

TEST(LargeTolerance, YesQuitsAndNoGoesOnAfterTheNote) {
    {
        ui::ScopedScriptedResponder popups;
        popups->confirmAnswers = {true};
        EXPECT_FALSE(AskLargeTolerance(true));
        ASSERT_EQ(popups->records.size(), 1u);
        EXPECT_EQ(popups->records[0].title,
                  " Error Limit Warning - User Defined Error of Greater than 1 Dalton");
        EXPECT_EQ(popups->records[0].text,
                  "This may result in a massive number of hits. Do you want to Quit and try again?");
    }
    for (const auto& [single, note] :
         {std::pair<bool, const char*>{true, "Please lower the error or talk to Quelm staff."},
          {false, "Please lower the error or talk to a programmer."}}) {
        ui::ScopedScriptedResponder popups;
        popups->confirmAnswers = {false};
        EXPECT_TRUE(AskLargeTolerance(single));
        ASSERT_EQ(popups->records.size(), 2u);
        EXPECT_TRUE(popups->shown("Sorry this error requires an alternate and much slower technique", note));
    }
}

} // namespace
