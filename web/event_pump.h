// The event pump the exchanges call while they wait, so that the windows stay responsive and an
// event routine may run (and even start an exchange of its own) inside another one's wait; and
// the question that lets a wait end at once when the program is ending.
#pragma once

#include <functional>

namespace web {

// Installs the pump; an empty function (the start-up state) makes PumpEvents do nothing.
void SetEventPump(std::function<void()> pump);

// Handles the pending window events through the installed pump, then returns.
void PumpEvents();

// Installs the question "is the program ending?" (its last window closed during a wait). An
// empty function (the start-up state) never says yes.
void SetEndingQuery(std::function<bool()> ending);

// True once the program is ending. A client asks it after each PumpEvents of a wait and, when it
// is true, abandons the request at once: the exchange fails as a broken connection does (empty
// body, no cookie pass), so the routine that waited returns without delay to an event loop that
// has nothing left to run.
bool ProgramEnding();

}  // namespace web
