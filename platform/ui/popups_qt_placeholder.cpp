// Stand-in until the Qt dialogs are written: a responder that cancels everything.
#include "platform/ui/popups.h"

namespace ui {
std::unique_ptr<PopupResponder> qtPopupResponder() { return std::make_unique<ScriptedResponder>(); }
} // namespace ui
