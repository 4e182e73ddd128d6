// The cases every client must pass, against the loopback server of raw_http_server.h: the login
// cookie on every later page (whatever its expiry says) and on the hop after the redirect that
// set it, cookies filed for their host and path in the client's own store whatever the cookie
// pass hands it, redirects with the Referer kept at home and after a POST, Location resolved the
// same way by every client, the limits (a trickling server among them), methods and failures
// with their reasons, one kept-alive connection for a session, a connection the server closed
// opened again, answers framed wrong that must not spoil the next one, and the end of the
// program overtaking a stalled request.
#include "client_exchange_cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

#include "raw_http_server.h"
#include "web/event_pump.h"
#include "web/exchange_limits.h"
#include "web/http_exchange.h"

namespace webtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using text::Bytes;
using text::Text;

class ClientExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ExchangeLimitsForTests();
    web::SetEventPump([this] { ++pumps_; });
  }
  void TearDown() override {
    web::SetEventPump(nullptr);
    web::SetEndingQuery(nullptr);
    web::SetExchangeLimits(web::ExchangeLimits{});
  }
  static void ExchangeLimitsForTests() {
    web::ExchangeLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.stallTimeoutMs = 5000;
    web::SetExchangeLimits(limits);
  }

  Bytes Exchange(const std::string& url, const Text& method = "", const Text& body = "",
                 Text* block = nullptr) {
    Text headers;
    Text responseHeaders;
    Bytes answer =
        web::HttpExchange(*client_, url, method, "", headers, body, responseHeaders, &failure_);
    if (block != nullptr) *block = responseHeaders;
    return answer;
  }
  // Why the last exchange failed.
  web::ExchangeFailure Failure() const { return failure_; }

  std::unique_ptr<web::HttpClient> client_ = ClientUnderTest();
  int pumps_ = 0;
  web::ExchangeFailure failure_ = web::ExchangeFailure::kNone;
};

// The target of a request line: "GET /a?b HTTP/1.1" gives "/a?b".
std::string TargetOf(const std::string& request) {
  const size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

// The session of a student with word grades: login, grade page, the two plan pages.
const char* const kSession[] = {
    "loginAction.do?zjh=2020110101&mm=123456", "gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001",
    "gradeLnAllAction.do?type=ln&oper=lnjhqk", "lnjhqkAction.do?oper=lnjhqk&lnjhdm=2011"};

TEST_F(ClientExchange, TheLoginCookieGoesWithEveryLaterPageOnce) {
  RawHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /loginAction.do")) {
      return Ok("welcome", "Set-Cookie: JSESSIONID=abc=123; Path=/\r\n");
    }
    return Ok(request.find("JSESSIONID=abc=123") != std::string::npos ? "grades" : "login first");
  });
  Text block;
  EXPECT_EQ(Exchange(server.Base() + kSession[0], "", "", &block).data, "welcome");
  EXPECT_THAT(block, HasSubstr("Set-Cookie: JSESSIONID=abc=123; Path=/\r\n"));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Exchange(server.Base() + kSession[i]).data, "grades");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_THAT(requests[0], Not(HasSubstr("Cookie")));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Count(requests[i], "JSESSIONID"), 1) << requests[i];
}

TEST_F(ClientExchange, RedirectsAreFollowedAndTheRefererStaysWithTheServer) {
  RawHttpServer other([](const std::string&) { return Ok("other port"); });
  RawHttpServer server([&](const std::string& request) {
    if (request.starts_with("GET /loginAction.do")) {
      return Answer("HTTP/1.1 302 Found", "Location: /main.do\r\n", "moved");
    }
    if (request.starts_with("GET /away")) {
      return Answer("HTTP/1.1 301 Moved", "Location: " + other.Base() + "landing\r\n", "");
    }
    if (request.starts_with("GET /loop")) {
      return Answer("HTTP/1.1 302 Found", "Location: /loop\r\n", "");
    }
    return Ok("main page", "X-Final: yes\r\n");
  });
  const std::string login = server.Base() + "loginAction.do?zjh=2020123456&mm=secret";
  Text block;
  EXPECT_EQ(Exchange(login, "", "", &block).data, "main page");
  EXPECT_THAT(block, HasSubstr("X-Final: yes"));
  EXPECT_THAT(block, Not(HasSubstr("302")));
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_THAT(server.Requests()[1], StartsWith("GET /main.do HTTP/1.1\r\n"));
  EXPECT_THAT(server.Requests()[1], HasSubstr("\r\nReferer: " + login + "\r\n"));

  EXPECT_EQ(Exchange(server.Base() + "away?mm=secret").data, "other port");
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_THAT(other.Requests()[0], StartsWith("GET /landing HTTP/1.1\r\n"));
  EXPECT_THAT(other.Requests()[0], Not(HasSubstr("Referer")));
  EXPECT_THAT(other.Requests()[0], Not(HasSubstr("secret")));
  EXPECT_THAT(other.Requests()[0], HasSubstr(kAcceptLine));

  EXPECT_EQ(Exchange(server.Base() + "loop"), Bytes{});
}

TEST_F(ClientExchange, BodyBeyondTheLimitGivesTheEmptyBody) {
  RawHttpServer server([](const std::string&) { return Ok(std::string(20000, 'b')); });
  web::ExchangeLimits limits = web::CurrentExchangeLimits();
  limits.maxBodyBytes = 10000;
  web::SetExchangeLimits(limits);
  EXPECT_EQ(Exchange(server.Base()), Bytes{});
  limits.maxBodyBytes = 20000;
  web::SetExchangeLimits(limits);
  EXPECT_EQ(Exchange(server.Base()).data.size(), 20000u);
}

TEST_F(ClientExchange, OtherMethodsSendNothing) {
  RawHttpServer server([](const std::string&) { return Ok("x"); });
  for (const char* method : {"PUT", "HEAD", "DELETE", "OPTIONS"}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(Exchange(server.Base(), method, "body"), Bytes{std::string(255, '\0')});
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ClientExchange, NoServerGivesTheEmptyBody) {
  Text block;
  EXPECT_EQ(Exchange("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x", "", "", &block),
            Bytes{});
  EXPECT_EQ(block, Text(1024, ' '));
  EXPECT_EQ(Failure(), web::ExchangeFailure::kNoAnswer);
}

TEST_F(ClientExchange, ALocationIsResolvedTheWayBrowsersResolveIt) {
  RawHttpServer six([](const std::string&) { return Ok("landed on ::1"); }, true);
  std::string here;  // "127.0.0.1:<port>", once the server below listens
  const struct {
    std::string from;      // the request that gets the redirect
    std::string location;  // its Location, "%HERE%" standing for the server's own host:port
    std::string landing;   // the request the redirect leads to; "" where the exchange fails
  } cases[] = {
      {"/login.do", "/main.do#top", "/main.do"},
      {"/dir/login.do?zjh=1", "?page=2", "/dir/login.do?page=2"},
      {"/dir/sub/login.do", "../a/./b.do", "/dir/a/b.do"},
      {"/dir/next.do", "main.do?x=1", "/dir/main.do?x=1"},
      {"/full", "http://%HERE%/p/../q", "/q"},
      {"/noscheme", "//%HERE%/r?s=t", "/r?s=t"},
      {"/six", "http://[::1]:" + std::to_string(six.Port()) + "/v6", "/v6"},
      {"/ftp", "ftp://%HERE%/x", ""},
      {"/about", "about:blank", ""},
      {"/nohost", "http:///x", ""},
      {"/gbk", "/成绩 表", "/%B3%C9%BC%A8%20%B1%ED"},
  };
  RawHttpServer server([&](const std::string& request) {
    for (const auto& c : cases) {
      if (TargetOf(request) == c.from) {
        std::string location = c.location;
        const size_t mark = location.find("%HERE%");
        if (mark != std::string::npos) location.replace(mark, 6, here);
        return Answer("HTTP/1.1 302 Found", "Location: " + location + "\r\n", "moved");
      }
    }
    return Ok("landed");
  });
  here = "127.0.0.1:" + std::to_string(server.Port());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.location);
    const size_t before = server.Requests().size() + six.Requests().size();
    const Bytes body = Exchange("http://" + here + c.from);
    const auto requests = c.from == "/six" ? six.Requests() : server.Requests();
    if (c.landing.empty()) {
      EXPECT_EQ(body, Bytes{});
      EXPECT_EQ(server.Requests().size() + six.Requests().size(), before + 1);
      continue;
    }
    EXPECT_THAT(body.data, StartsWith("landed"));
    ASSERT_EQ(server.Requests().size() + six.Requests().size(), before + 2);
    EXPECT_EQ(TargetOf(requests.back()), c.landing);
  }
}

TEST_F(ClientExchange, FailuresGiveTheEmptyBodyAndTheirReason) {
  using web::ExchangeFailure;
  const struct {
    const char* what;
    Script script;
    ExchangeFailure why;
  } cases[] = {
      {"closed in the middle of the body",
       {Send("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nSet-Cookie: c=1\r\n\r\n" +
             std::string(1000, 'x')),
        CloseConnection()},
       ExchangeFailure::kNoAnswer},
      {"closed before answering", {CloseConnection()}, ExchangeFailure::kNoAnswer},
      {"silent after the request", {Pause(3000)}, ExchangeFailure::kTimeOut},
      {"silent in the middle of the body",
       {Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"), Pause(3000)},
       ExchangeFailure::kTimeOut},
      {"not HTTP",
       {Send("SSH-2.0-OpenSSH\r\n\r\n"), CloseConnection()},
       ExchangeFailure::kNoAnswer},
  };
  web::ExchangeLimits limits = web::CurrentExchangeLimits();
  limits.stallTimeoutMs = 700;
  web::SetExchangeLimits(limits);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawHttpServer server([&](const std::string&) { return c.script; });
    Text block;
    EXPECT_EQ(Exchange(server.Base(), "", "", &block), Bytes{});
    EXPECT_EQ(Failure(), c.why);
    EXPECT_EQ(block, Text(1024, ' '));
  }
  EXPECT_EQ(CookiesOf(*client_).Size(), 1u);  // the client's own handling kept c=1
}

TEST_F(ClientExchange, TheNextRequestGetsItsOwnAnswerWhateverTheOneBeforeLeftBehind) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n";
  const struct {
    const char* what;
    Script first;           // the answer to the first request, its connection left open
    std::string firstBody;  // what the first exchange gives
    int pauseMs;            // between the two exchanges
  } cases[] = {
      {"a Content-Length too short, the rest in the same write",
       {Send(head + "first and more")},
       "first",
       0},
      {"a redirect whose Content-Length is too short, the rest in the same write",
       {Send("HTTP/1.1 302 Found\r\nLocation: /second\r\nContent-Length: 2\r\n\r\nmoved")},
       "second answer",
       0},
      {"204 with body bytes", {Send("HTTP/1.1 204 No Content\r\n\r\nstray bytes")}, "", 0},
      {"304 with body bytes", {Send("HTTP/1.1 304 Not Modified\r\n\r\nstray bytes")}, "", 0},
      {"bytes after the chunked end",
       {Send(chunked + "\r\n5\r\nfirst\r\n0\r\n\r\nstray bytes")},
       "first",
       0},
      {"chunked with a shorter Content-Length",
       {Send(chunked + "Content-Length: 2\r\n\r\n5\r\nfirst\r\n0\r\n\r\n")},
       "first",
       0},
      {"chunked with a longer Content-Length",
       {Send(chunked + "Content-Length: 50\r\n\r\n5\r\nfirst\r\n0\r\n\r\n")},
       "first",
       0},
      {"the rest 50 ms after the end, waiting when the next request starts",
       {Send(head + "first"), Pause(50), Send(" and more")},
       "first",
       150},
      {"the rest 50 ms after the end, the next request already sent",
       {Send(head + "first"), Pause(50), Send(" and more")},
       "first",
       0},
  };
  // A client that waits for bytes that belong to no answer fails the exchange, rather than
  // getting it right one silence later.
  web::ExchangeLimits limits = web::CurrentExchangeLimits();
  limits.exchangeTimeoutMs = 2500;
  web::SetExchangeLimits(limits);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client_ = ClientUnderTest();
    RawHttpServer server([&](const std::string& request) {
      if (TargetOf(request) == "/first") return c.first;
      return KeptAnswer("HTTP/1.1 200 OK", "", "second answer");
    });
    EXPECT_EQ(Exchange(server.Base() + "first").data, c.firstBody);
    shim::SleepMs(c.pauseMs);
    EXPECT_EQ(Exchange(server.Base() + "second").data, "second answer");
    EXPECT_EQ(Exchange(server.Base() + "third").data, "second answer");
  }
}

TEST_F(ClientExchange, ALoginAnswerLongerThanItsContentLengthCostsNotTheGradePage) {
  // A server that counts the GBK login page's Content-Length in characters, not bytes: the
  // rest of its bytes follow 50 ms after the announced end, when the grade page is asked for.
  const std::string page = "<p>欢迎您，同学！</p>";
  const size_t characters = 14;
  RawHttpServer server([&](const std::string& request) {
    if (request.starts_with("GET /loginAction.do")) {
      return Script{Send("HTTP/1.1 200 OK\r\nSet-Cookie: JSESSIONID=s1; Path=/\r\n"
                         "Content-Length: " +
                         std::to_string(characters) + "\r\n\r\n" + page.substr(0, characters)),
                    Pause(50), Send(page.substr(characters))};
    }
    return KeptAnswer("HTTP/1.1 200 OK", "",
                      request.find("Cookie: JSESSIONID=s1\r\n") != std::string::npos
                          ? "<table>grades</table>"
                          : "login first");
  });
  EXPECT_EQ(Exchange(server.Base() + kSession[0]).data, page.substr(0, characters));
  EXPECT_EQ(Exchange(server.Base() + kSession[1]).data, "<table>grades</table>");
}

TEST_F(ClientExchange, AServerThatTricklesIsLeftWhenTheExchangesTimeIsUp) {
  // A byte every 100 ms: never silent for long, never done. The whole time is counted across
  // the redirect's hop and the body, and ends a wait in the middle too.
  Script trickle{Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")};
  for (int i = 0; i < 40; ++i) {
    trickle.push_back(Pause(100));
    trickle.push_back(Send("x"));
  }
  const std::map<std::string, Script> scripts{
      {"/trickle", trickle},
      {"/redirect",
       {Pause(400), Send("HTTP/1.1 302 Found\r\nLocation: /trickle\r\nContent-Length: 0\r\n\r\n")}},
      {"/silent", {Pause(4000), Send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")}},
  };
  web::ExchangeLimits limits = web::CurrentExchangeLimits();
  limits.exchangeTimeoutMs = 700;
  web::SetExchangeLimits(limits);
  for (const auto& [path, script] : scripts) {
    SCOPED_TRACE(path);
    RawHttpServer server([&](const std::string& request) { return scripts.at(TargetOf(request)); });
    const long long start = NowMs();
    Text block;
    EXPECT_EQ(Exchange(server.Base() + path.substr(1), "", "", &block), Bytes{});
    EXPECT_EQ(Failure(), web::ExchangeFailure::kTimeOut);
    EXPECT_EQ(block, Text(1024, ' '));
    // Bound with slack for a loaded machine; the trickle alone would last 4 s.
    EXPECT_LT(NowMs() - start, 2500);
  }
}

TEST_F(ClientExchange, TheLoginCookieReachesTheGradePageWhateverItsExpirySays) {
  // Max-Age beyond 64 bits, unreadable dates and ages: none of them may cost the login.
  for (const char* attributes : {"; Max-Age=99999999999999999999", "; Max-Age=soon",
                                 "; Expires=someday", "; Expires=Fri, 31 Dec 9999 23:59:59 GMT"}) {
    SCOPED_TRACE(attributes);
    client_ = ClientUnderTest();
    RawHttpServer server([&](const std::string& request) {
      if (request.starts_with("GET /loginAction.do")) {
        return Ok("welcome",
                  "Set-Cookie: JSESSIONID=abc123; Path=/" + std::string(attributes) + "\r\n");
      }
      return Ok(request.find("Cookie: JSESSIONID=abc123\r\n") != std::string::npos ? "grades"
                                                                                   : "login page");
    });
    EXPECT_EQ(Exchange(server.Base() + kSession[0]).data, "welcome");
    EXPECT_EQ(Exchange(server.Base() + kSession[1]).data, "grades");
  }
}

TEST_F(ClientExchange, CookieTransferFilesForTheWholeHostWithoutDuplicates) {
  // Without a Path the client's own handling files the cookie for the answer's folder (/sub);
  // the transfer files it for the whole host. /sub/x must still get the name once.
  RawHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /sub/login")) {
      return Ok("in", "Set-Cookie: sid=one\r\nSet-Cookie: other=two; Path=/sub\r\n");
    }
    return Ok("page");
  });
  Exchange(server.Base() + "sub/login");
  Exchange(server.Base() + "elsewhere");
  Exchange(server.Base() + "sub/x");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_THAT(requests[1], HasSubstr("\r\nCookie: sid=one\r\n"));
  EXPECT_EQ(Count(requests[2], "sid="), 1) << requests[2];
  EXPECT_EQ(Count(requests[2], "other="), 1) << requests[2];
  EXPECT_EQ(CookiesOf(*client_).Size(), 2u);
}

TEST_F(ClientExchange, CookiesStayWithTheirHost) {
  RawHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /login")) return Ok("in", "Set-Cookie: sid=s1; Path=/\r\n");
    return Ok("page");
  });
  const std::string port = std::to_string(server.Port());
  client_->StoreCookie("http://127.0.0.1", "stored", "yes");
  Exchange("http://127.0.0.1:" + port + "/login");
  Exchange("http://localhost:" + port + "/a");
  Exchange("http://127.0.0.1:" + port + "/b");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_THAT(requests[0], HasSubstr("\r\nCookie: stored=yes\r\n"));
  EXPECT_THAT(requests[1], Not(HasSubstr("Cookie")));
  EXPECT_THAT(requests[2], HasSubstr("sid=s1"));
  EXPECT_THAT(requests[2], HasSubstr("stored=yes"));
}

TEST_F(ClientExchange, StoreCookieReadsTheAttributesOfTheData) {
  RawHttpServer server([](const std::string&) { return Ok("page"); });
  const std::string base = server.Base();
  client_->StoreCookie("http://127.0.0.1", "plain", "v1");
  client_->StoreCookie("http://127.0.0.1", "scoped", "v2; Path=/only");
  client_->StoreCookie("http://127.0.0.1", "gone", "v3; Max-Age=0");
  client_->StoreCookie("http://127.0.0.1", "old", "v4; expires=Thu, 01 Jan 1970 00:00:01 GMT");
  client_->StoreCookie("http://127.0.0.1", "later", "v5; expires=Fri, 01 Jan 2100 00:00:00 GMT");
  client_->StoreCookie("http://127.0.0.1", "", "nameless");
  client_->StoreCookie("http://127.0.0.1", "tab", "a\tb");
  Exchange(base + "x");
  Exchange(base + "only/y");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const char* sent : {"plain=v1", "later=v5"}) {
    EXPECT_THAT(requests[0], HasSubstr(sent));
    EXPECT_THAT(requests[1], HasSubstr(sent));
  }
  EXPECT_THAT(requests[0], Not(HasSubstr("scoped")));
  EXPECT_THAT(requests[1], HasSubstr("scoped=v2"));
  for (const char* never : {"gone", "old", "nameless", "tab"}) {
    EXPECT_THAT(requests[0] + requests[1], Not(HasSubstr(never)));
  }
  // A later store of a name replaces it; one with a past date removes it.
  client_->StoreCookie("http://127.0.0.1", "plain", "w1");
  client_->StoreCookie("http://127.0.0.1", "later", "x; Max-Age=-1");
  Exchange(base + "z");
  EXPECT_THAT(server.Requests()[2], HasSubstr("plain=w1"));
  EXPECT_THAT(server.Requests()[2], Not(HasSubstr("v1")));
  EXPECT_THAT(server.Requests()[2], Not(HasSubstr("later")));
}

TEST_F(ClientExchange, LongHeaderBlockLeavesSpacesButTheCookieIsStored) {
  const std::string padding = "X-Padding: " + std::string(1100, 'p') + "\r\n";
  RawHttpServer server([&](const std::string& request) {
    if (request.starts_with("GET /long")) return Ok("body", padding + "Set-Cookie: big=1\r\n");
    return Ok("next");
  });
  Text block;
  EXPECT_EQ(Exchange(server.Base() + "long", "", "", &block).data, "body");
  EXPECT_EQ(block, Text(1024, ' '));
  Exchange(server.Base() + "next");
  EXPECT_THAT(server.Requests()[1], HasSubstr("\r\nCookie: big=1\r\n"));
}

TEST_F(ClientExchange, ASessionRidesOneKeptAliveConnection) {
  RawHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /loginAction.do")) {
      return KeptAnswer("HTTP/1.1 200 OK", "Set-Cookie: JSESSIONID=abc; Path=/\r\n", "in");
    }
    return KeptAnswer("HTTP/1.1 200 OK", "", "page");
  });
  for (const char* path : kSession) EXPECT_FALSE(Exchange(server.Base() + path).data.empty());
  ASSERT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(server.Connections(), 1);
  for (size_t i = 1; i < 4; ++i) EXPECT_THAT(server.Requests()[i], HasSubstr("JSESSIONID=abc"));
}

TEST_F(ClientExchange, AConnectionTheServerClosedWhileIdleIsOpenedAgainOnce) {
  // As servers end idle connections: the answer keeps the connection, then the server closes it
  // before the next request comes (its FIN arrives first).
  RawHttpServer server([](const std::string& request) {
    if (TargetOf(request) == "/a") {
      return Script{Send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\npage a"), Pause(50),
                    CloseConnection()};
    }
    return Ok("page b");
  });
  EXPECT_EQ(Exchange(server.Base() + "a").data, "page a");
  shim::SleepMs(200);
  EXPECT_EQ(Exchange(server.Base() + "b").data, "page b");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[1], StartsWith("GET /b HTTP/1.1\r\n"));
  EXPECT_EQ(server.Connections(), 2);
}

TEST_F(ClientExchange, AKeptConnectionThatDiesWithoutAnswerCostsNotTheAnswer) {
  // The server reads the next request on the kept connection and closes without a word; the
  // client asks again elsewhere (libcurl does so by itself, the exchange once more after it).
  std::atomic<int> served{0};
  RawHttpServer server([&served](const std::string&) {
    switch (++served) {
      case 1:
        return KeptAnswer("HTTP/1.1 200 OK", "", "page a");
      case 2:
        return Script{CloseConnection()};
      default:
        return Ok("page b");
    }
  });
  EXPECT_EQ(Exchange(server.Base() + "a").data, "page a");
  EXPECT_EQ(Exchange(server.Base() + "b").data, "page b");
}

TEST_F(ClientExchange, ACookieSetByARedirectGoesWithTheNextHop) {
  // The login answers with its cookie and a redirect to the main page, which must know the
  // student; after a POST as after a GET.
  RawHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /loginAction.do") || request.starts_with("POST /loginAction.do")) {
      return Answer("HTTP/1.1 302 Found",
                    "Set-Cookie: JSESSIONID=hop; Path=/\r\nLocation: /main.do\r\n", "");
    }
    return Ok(request.find("Cookie: JSESSIONID=hop\r\n") != std::string::npos ? "main page"
                                                                              : "login first");
  });
  for (const char* method : {"GET", "POST"}) {
    SCOPED_TRACE(method);
    client_ = ClientUnderTest();
    EXPECT_EQ(Exchange(server.Base() + kSession[0], method, "zjh=2020110101").data, "main page");
  }
}

TEST_F(ClientExchange, ARedirectAfterAPostGoesOnAsAGetWithoutTheBodysLines) {
  RawHttpServer server([](const std::string& request) {
    for (const char* status : {"301", "302", "303", "307"}) {
      if (request.starts_with(std::string("POST /") + status)) {
        return Answer(std::string("HTTP/1.1 ") + status + " Moved",
                      std::string("Location: /landed-") + status + "\r\n", "");
      }
    }
    return Ok("landed");
  });
  for (const char* status : {"301", "302", "303"}) {
    SCOPED_TRACE(status);
    const size_t before = server.Requests().size();
    EXPECT_EQ(Exchange(server.Base() + status, "POST", "a=1").data, "landed");
    ASSERT_EQ(server.Requests().size(), before + 2);
    const std::string next = server.Requests().back();
    EXPECT_THAT(next, StartsWith(std::string("GET /landed-") + status + " HTTP/1.1\r\n"));
    EXPECT_THAT(next, Not(HasSubstr("Content-Length")));
    EXPECT_THAT(next, Not(HasSubstr("Content-Type")));
    EXPECT_TRUE(next.ends_with("\r\n\r\n")) << next;
  }
  // 307 keeps the verb and the body.
  EXPECT_EQ(Exchange(server.Base() + "307", "POST", "a=1").data, "landed");
  const std::string kept = server.Requests().back();
  EXPECT_THAT(kept, StartsWith("POST /landed-307 HTTP/1.1\r\n"));
  EXPECT_THAT(kept, HasSubstr("Content-Length: 3\r\n"));
  EXPECT_TRUE(kept.ends_with("\r\n\r\na=1")) << kept;
}

TEST_F(ClientExchange, TheEndOfTheProgramAbandonsAStalledRequestAtOnce) {
  RawHttpServer server([](const std::string&) { return Script{Pause(4000)}; });
  // The student closes the last window 100 ms into the wait.
  const long long start = NowMs();
  bool ending = false;
  web::SetEventPump([&] { ending = ending || NowMs() - start > 100; });
  web::SetEndingQuery([&] { return ending; });
  Text block;
  EXPECT_EQ(Exchange(server.Base() + kSession[0], "", "", &block), Bytes{});
  EXPECT_EQ(block, Text(1024, ' '));  // no header block, so no cookie pass
  // Bound with slack for a loaded machine; the wait alone would last 4 s, the limit 5 s.
  EXPECT_LT(NowMs() - start, 1000);
}

}  // namespace
}  // namespace webtest
