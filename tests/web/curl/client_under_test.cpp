// The client the shared exchange cases run against in the Linux suites: libcurl's.
#include <memory>

#include "tests/web/client_exchange_cases.h"
#include "web/curl/http_client.h"
#include "web/event_pump.h"

namespace webtest {
std::unique_ptr<web::HttpClient> ClientUnderTest() {
  return std::make_unique<web::CurlHttpClient>([] { web::PumpEvents(); });
}

const web::CookieStore& CookiesOf(web::HttpClient& client) {
  return dynamic_cast<web::CurlHttpClient&>(client).Cookies();
}
}  // namespace webtest
