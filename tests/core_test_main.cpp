// Entry of the core tests: plain GoogleTest, no Qt. The core links no Qt library, and these
// tests prove it by running without an application object or a platform plugin.
#include "lsan_suppressions.h"
#include "support/strict_popups.h"

#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions() {
    return VANTORIX_LSAN_SUPPRESSIONS;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installStrictPopups();
    return RUN_ALL_TESTS();
}
