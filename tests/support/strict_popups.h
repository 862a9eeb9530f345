// The responder every test starts with: any popup, question, dialog or console exchange
// fails the test that caused it (a test that expects popups installs a
// ui::ScopedScriptedResponder, which records and answers them). It answers as a user who
// cancels, so the failing test still ends instead of waiting for a dialog.
#pragma once

namespace testsupport {

// Installs the failing responder for the rest of the process (call once, from main).
void installStrictPopups();

} // namespace testsupport
