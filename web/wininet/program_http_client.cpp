/*
 * One program-wide WinINet client, made at first use and pumping events while it waits; preparing
 * it also binds wininet.dll.
 */
#include "web/event_pump.h"
#include "web/http_client.h"
#include "web/wininet/http_client.h"
#include "web/wininet/library.h"

namespace web {

HttpClient& ProgramHttpClient() {
  static WinInetHttpClient client([] { PumpEvents(); });
  return client;
}

void PrepareProgramHttpClient() {
  ProgramHttpClient();
  BindWinInetFunctions(kWinInetLibrary);
}

}  // namespace web
