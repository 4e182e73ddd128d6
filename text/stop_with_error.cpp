// The one stop of the program, StopWithError (reached by ArrayItem beyond the count), and the box
// it shows.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "text/text.h"

namespace text {

namespace {

std::atomic<StopBox> installedBox{nullptr};

}  // namespace

void SetStopBox(StopBox box) {
  installedBox.store(box);
}

void StopWithError(int32_t code, const Text& message) {
  const Text caption = "错误";
  const Text boxText =
      JoinTexts(Text("运行时出错!\n\n错误代码："), NumberToText(code), Text("\n"), message);
  if (const StopBox box = installedBox.load(); box != nullptr) {
    box(boxText, caption);
  } else {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), boxText.c_str());
  }
  std::fflush(stderr);
  // No exit routine and no destructor may run: the process ends here.
  std::_Exit(-1);
}

}  // namespace text
