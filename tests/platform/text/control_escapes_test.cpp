#include "platform/text/control_escapes.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlEscapes, ControlsBackslashesAndBytesThatAreNotUtf8BecomeEscapes) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"run1.dat", "run1.dat"},
        {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
        {std::string("nul\0esc\x1b[2Jdel\x7f", 15), "nul\\x00esc\\x1b[2Jdel\\x7f"},
        // A name "a\nb" written with a real backslash does not read like a line break.
        {"a\\nb C:\\data", "a\\\\nb C:\\\\data"},
        // Letters of any script stay; bytes that are no UTF-8 character are escaped.
        {"\xc3\x96l_Probe \xe6\xb2\xb9 \xf0\x9f\x94\xac", "\xc3\x96l_Probe \xe6\xb2\xb9 \xf0\x9f\x94\xac"},
        {"\xff\xfe raw \x9b"
         "2J",
         "\\xff\\xfe raw \\x9b2J"},
        // Cut short, overlong, a surrogate, beyond U+10FFFF.
        {"\xc3", "\\xc3"},
        {"\xe6\xb2x", "\\xe6\\xb2x"},
        {"\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        // The C1 controls in UTF-8 (CSI, U+009B) are escaped too; U+00A0 is a letter's neighbour.
        {"\xc2\x9b"
         "2J \xc2\xa0",
         "\\xc2\\x9b2J \xc2\xa0"},
        // The line and paragraph separators, and the bidirectional controls that would show
        // "report_exe.dat" for "report_\u202etad.exe": escaped whole, byte by byte; their
        // neighbours U+2027, U+202F and U+2065 stay.
        {"a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9"},
        {"report_\xe2\x80\xae" "tad.exe", "report_\\xe2\\x80\\xaetad.exe"},
        {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9",
         "\\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9c\\xe2\\x80\\xaa\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
        {"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5", "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5"},
        // Format characters that show nothing: "run1.dat" and "run\u200b1.dat" must not look
        // alike; the joiners that shape letters and emoji stay.
        {"run\xe2\x80\x8b" "1\xef\xbb\xbf.dat", "run\\xe2\\x80\\x8b1\\xef\\xbb\\xbf.dat"},
        {"a\xc2\xad" "b\xe2\x81\xa0" "c\xe2\x81\xa4" "d\xef\xbf\xb9", "a\\xc2\\xadb\\xe2\\x81\\xa0c\\xe2\\x81\\xa4d\\xef\\xbf\\xb9"},
        {"tag\xf3\xa0\x80\x81" "x\xf3\xa0\x81\xbf", "tag\\xf3\\xa0\\x80\\x81x\\xf3\\xa0\\x81\\xbf"},
        {"\xe2\x80\x8c\xe2\x80\x8d\xf3\xa0\x82\x80", "\xe2\x80\x8c\xe2\x80\x8d\xf3\xa0\x82\x80"},
        // A musical beam control (U+1D173), a Hangul filler (U+115F) and a noncharacter
        // (U+FFFE, U+10FFFF) show nothing either; a variation selector (U+FE0F) shapes an emoji.
        {"a\xf0\x9d\x85\xb3" "b\xe1\x85\x9f" "c\xef\xbf\xbe" "d\xf4\x8f\xbf\xbf",
         "a\\xf0\\x9d\\x85\\xb3b\\xe1\\x85\\x9fc\\xef\\xbf\\xbed\\xf4\\x8f\\xbf\\xbf"},
        {"\xe2\x9d\xa4\xef\xb8\x8f \xe2\x80\x8f", "\xe2\x9d\xa4\xef\xb8\x8f \\xe2\\x80\\x8f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::escapeControls(c.in), c.out) << c.out;
}

} // namespace
