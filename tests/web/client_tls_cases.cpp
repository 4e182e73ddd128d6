// The https cases every client must pass, against the sample server over https, which
// tls_test_servers.sh starts with certificates made for the run and names in the environment:
// the good certificate logs in and loads the grades; an expired one, one for another host and
// one from an unknown CA each fail with the certificate as the reason; a login redirected from
// http to https is followed, a redirect from https back to http is not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client_exchange_cases.h"
#include "raw_http_server.h"
#include "web/exchange_limits.h"
#include "web/http_exchange.h"

namespace webtest {
namespace {

using ::testing::HasSubstr;
using text::Text;
using web::ExchangeFailure;

// What tls_test_servers.sh put in the environment.
std::string Given(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The opening of a course row on the grade page, and what only the page after a login holds.
constexpr const char* kCourseRow = "<tr class=\"odd\"";
constexpr const char* kLoggedIn = "<frameset";

class ClientTls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Given("CX_TLS_GOOD").empty()) << "run through tls_test_servers.sh";
    web::ExchangeLimits limits;
    limits.connectTimeoutMs = 5000;
    limits.stallTimeoutMs = 5000;
    web::SetExchangeLimits(limits);
    const std::string account = Given("CX_TLS_ACCOUNT");
    loginPath_ = "loginAction.do?zjh=" + account.substr(0, account.find(' ')) +
                 "&mm=" + account.substr(account.find(' ') + 1);
  }
  void TearDown() override { web::SetExchangeLimits(web::ExchangeLimits{}); }

  // The page at url as the program reads it, and in failure_ why it is empty.
  Text Fetch(const std::string& url) {
    Text headers;
    Text block;
    return text::BytesToText(
        web::HttpExchange(*client_, url, "", "", headers, "", block, &failure_));
  }

  std::unique_ptr<web::HttpClient> client_ = ClientUnderTest();
  std::string loginPath_;
  const std::string gradePath_ = "gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001";
  ExchangeFailure failure_ = ExchangeFailure::kNone;
};

TEST_F(ClientTls, TheGoodCertificateLogsInAndLoadsTheGrades) {
  const std::string base = Given("CX_TLS_GOOD");
  EXPECT_THAT(base, ::testing::StartsWith("https://localhost:"));
  EXPECT_THAT(Fetch(base + loginPath_), HasSubstr(kLoggedIn));
  EXPECT_EQ(failure_, ExchangeFailure::kNone);
  EXPECT_THAT(Fetch(base + gradePath_), HasSubstr(kCourseRow));
  EXPECT_EQ(failure_, ExchangeFailure::kNone);
}

TEST_F(ClientTls, ACertificateThatFailsVerificationIsTheReason) {
  for (const char* server : {"CX_TLS_EXPIRED", "CX_TLS_WRONG_HOST", "CX_TLS_UNKNOWN_CA"}) {
    SCOPED_TRACE(server);
    client_ = ClientUnderTest();
    EXPECT_EQ(Fetch(Given(server) + loginPath_), "");
    EXPECT_EQ(failure_, ExchangeFailure::kCertificate);
  }
}

TEST_F(ClientTls, ALoginRedirectedFromHttpToHttpsIsFollowed) {
  const std::string secure = Given("CX_TLS_GOOD");
  RawHttpServer plain([&](const std::string& request) {
    const size_t start = request.find(' ') + 2;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    return Answer("HTTP/1.1 302 Found", "Location: " + secure + target + "\r\n", "moved");
  });
  EXPECT_THAT(Fetch(plain.Base() + loginPath_), HasSubstr(kLoggedIn));
  EXPECT_EQ(failure_, ExchangeFailure::kNone);
  // The session cookie came over https, for the https server.
  EXPECT_THAT(Fetch(secure + gradePath_), HasSubstr(kCourseRow));
}

TEST_F(ClientTls, ARedirectFromHttpsBackToHttpIsRefused) {
  const std::string base = Given("CX_TLS_TO_HTTP");
  EXPECT_THAT(Fetch(base + loginPath_), HasSubstr(kLoggedIn));
  // Its grade page redirects to the same page on a plain http port, which would show it.
  EXPECT_EQ(Fetch(base + gradePath_), "");
  EXPECT_EQ(failure_, ExchangeFailure::kNoAnswer);
}

}  // namespace
}  // namespace webtest
