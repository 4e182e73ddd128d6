// The exchange cases that hold for every HTTP client of the program, written once: each client's
// suite links client_exchange_cases.cpp and defines ClientUnderTest for its own client, so the
// same table runs against libcurl's client on Linux and WinINet's under Wine.
#pragma once

#include <memory>

#include "web/cookie_store.h"
#include "web/http_client.h"

namespace webtest {

// A new client of the kind the suite tests. Its waits call web::PumpEvents and ask
// web::ProgramEnding, as the program's client does.
std::unique_ptr<web::HttpClient> ClientUnderTest();

// The cookie store of a client ClientUnderTest made.
const web::CookieStore& CookiesOf(web::HttpClient& client);

}  // namespace webtest
