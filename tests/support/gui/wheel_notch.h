// A turn of the mouse wheel as the window system delivers it, for the tests of what the wheel
// scrolls and what it changes.
#pragma once

class QWidget;

namespace testsupport {

// `notches` notches of the wheel over the middle of `widget`; whether something took them.
bool wheelOver(QWidget* widget, int notches);

} // namespace testsupport
