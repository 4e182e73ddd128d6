// The client the shared exchange cases run against in the Windows suites: WinINet's.
#include <memory>

#include "tests/web/client_exchange_cases.h"
#include "web/event_pump.h"
#include "web/wininet/http_client.h"

namespace webtest {
std::unique_ptr<web::HttpClient> ClientUnderTest() {
  return std::make_unique<web::WinInetHttpClient>([] { web::PumpEvents(); });
}

const web::CookieStore& CookiesOf(web::HttpClient& client) {
  return dynamic_cast<web::WinInetHttpClient&>(client).Cookies();
}
}  // namespace webtest
