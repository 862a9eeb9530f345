// Test entry: a headless Qt application around GoogleTest, so widget-based
// code can run without a display.
#include "lsan_suppressions.h"
#include "support/gui/test_leftovers.h"
#include "support/strict_popups.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Leaks inside system libraries (fontconfig and the like) are not ours to mend.
extern "C" const char* __lsan_default_suppressions() {
    return VANTORIX_LSAN_SUPPRESSIONS;
}

// The leak check at exit does not follow the sanitizer's record of dynamic TLS: the record of a
// system library that was loaded and closed again (the print and image plugins) goes stale, and
// reading it crashed the leak check or not depending only on the heap's layout.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installStrictPopups();
    testsupport::installLeftoverCleanup();
    return RUN_ALL_TESTS();
}
