/*
 * Stops the program when a library function cannot be bound.
 */
#include "web/bind_by_name.h"

#include "text/text.h"

namespace web {

void StopForMissingFunction(const char* library, const char* function, bool loaded) {
  // loaded picks the message: a missing function, or a library that would not load.
  text::StopWithError(kMissingLibraryCode,
                      loaded ? text::JoinTexts("在 ", library, " 中找不到函数 ", function)
                             : text::JoinTexts("无法载入 ", library, "，找不到函数 ", function));
}

}  // namespace web
