#include "platform/text/control_escapes.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlEscapes, ControlCharactersBecomeEscapesAndEveryOtherByteStays) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"run1.dat", "run1.dat"},
        {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
        {std::string("nul\0esc\x1b[2Jdel\x7f", 15), "nul\\x00esc\\x1b[2Jdel\\x7f"},
        {"\xc3\x96l_Probe \xff\xfe C:\\data", "\xc3\x96l_Probe \xff\xfe C:\\data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::escapeControls(c.in), c.out) << c.out;
}

} // namespace
