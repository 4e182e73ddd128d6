// wininet_session_process URL...
// One exchange per URL through the program's client, one after the other, as one run of the
// program makes them; exit code 0 when every one brought a page. The cookie case starts it
// twice to see what one process leaves the next.
#include "web/http_exchange.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    text::Text headers;
    text::Text responseHeaders;
    if (web::HttpExchange(argv[i], "", "", headers, "", responseHeaders).data.empty()) return 1;
  }
  return 0;
}
