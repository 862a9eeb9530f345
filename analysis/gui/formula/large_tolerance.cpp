/*
 * Asks before a search whose tolerance reaches a dalton. Confirming the quit question returns
 * false so the caller stops. Declining shows a note that a slower technique is needed, worded by
 * singlePanel, and returns true to go on.
 */
#include "analysis/gui/formula/large_tolerance.h"

#include "platform/runtime/popups.h"

bool AskLargeTolerance(bool singlePanel) {
    if (ui::confirmPopup(" Error Limit Warning - User Defined Error of Greater than 1 Dalton",
                         "This may result in a massive number of hits. Do you want to Quit and try again?")) {
        return false;
    }
    ui::messagePopup("Sorry this error requires an alternate and much slower technique",
                     singlePanel ? "Please lower the error or talk to Quelm staff."
                                 : "Please lower the error or talk to a programmer.");
    return true;
}
