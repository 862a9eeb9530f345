// The responder tests start with fails a test on every popup it did not ask for.
#include "platform/runtime/popups.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(StrictPopups, AnUnexpectedPopupFailsTheTestAndIsAnsweredAsCancelled) {
    EXPECT_NONFATAL_FAILURE(ui::messagePopup("Operator Error", "No Spectrum Chosen"),
                            "unexpected message \"Operator Error\": \"No Spectrum Chosen\"");
    int answer = 1;
    EXPECT_NONFATAL_FAILURE(answer = ui::confirmPopup("Quit", "Sure?"), "unexpected question \"Quit\"");
    EXPECT_EQ(answer, 0);
    EXPECT_NONFATAL_FAILURE(ui::consoleWrite("Kendrick Memory allocated."), "unexpected console output");
    // A scripted responder takes over for its lifetime and hands back to the strict one.
    {
        ui::ScopedScriptedResponder popups;
        ui::messagePopup("Operator Error", "expected");
        EXPECT_TRUE(popups->shown("Operator Error", "expected"));
    }
    EXPECT_NONFATAL_FAILURE(ui::messagePopup("Warning", "again"), "unexpected message");
}

} // namespace
