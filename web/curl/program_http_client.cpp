/*
 * Gives the program one lazily built CurlHttpClient that pumps events while it waits.
 * PrepareProgramHttpClient builds it early.
 */
#include "web/curl/http_client.h"
#include "web/event_pump.h"
#include "web/http_client.h"

namespace web {

HttpClient& ProgramHttpClient() {
  static CurlHttpClient client([] { PumpEvents(); });
  return client;
}

void PrepareProgramHttpClient() {
  ProgramHttpClient();
}

}  // namespace web
