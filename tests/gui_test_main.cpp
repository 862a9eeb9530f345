// Test entry: a headless Qt application around GoogleTest, so widget-based
// code can run without a display.
#include "lsan_suppressions.h"
#include "support/strict_popups.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Leaks inside system libraries (fontconfig and the like) are not ours to mend.
extern "C" const char* __lsan_default_suppressions() {
    return VANTORIX_LSAN_SUPPRESSIONS;
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installStrictPopups();
    return RUN_ALL_TESTS();
}
