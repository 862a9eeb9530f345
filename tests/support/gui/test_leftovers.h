// What one test leaves behind that would change the tests run after it in the same process:
// windows still shown, which a panel opened later is placed clear of (so they move it), and the
// phasing panels, which keep the terms and switches last set on them from one use to the next.
#pragma once

namespace testsupport {

// After every test, for the rest of the process (call once, from main): hides the top-level
// panels still shown (they stay loaded: the program may hold their handles) and discards the
// phasing panels, which the program loads afresh when next used, as a newly started program
// meets them.
void installLeftoverCleanup();

} // namespace testsupport
