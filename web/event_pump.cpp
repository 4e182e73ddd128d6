#include "web/event_pump.h"

#include <utility>

namespace web {

namespace {
std::function<void()>& InstalledPump() {
  static std::function<void()> pump;
  return pump;
}
std::function<bool()>& InstalledEndingQuery() {
  static std::function<bool()> ending;
  return ending;
}
}  // namespace

void SetEventPump(std::function<void()> pump) {
  InstalledPump() = std::move(pump);
}

void PumpEvents() {
  // A copy, so that a routine run by the pump may install another pump meanwhile.
  const std::function<void()> pump = InstalledPump();
  if (pump) pump();
}

void SetEndingQuery(std::function<bool()> ending) {
  InstalledEndingQuery() = std::move(ending);
}

bool ProgramEnding() {
  const std::function<bool()> ending = InstalledEndingQuery();
  return ending && ending();
}

}  // namespace web
