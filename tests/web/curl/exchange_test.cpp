// The exchange through the libcurl client against servers on loopback that record each request
// byte for byte and answer with exact bytes, and the loading of libcurl by name.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/web/raw_http_server.h"
#include "web/curl/http_client.h"
#include "web/curl/library.h"
#include "web/event_pump.h"
#include "web/exchange_limits.h"
#include "web/fetch.h"
#include "web/http_exchange.h"
#include "web/percent_encode.h"

namespace web {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using text::Bytes;
using text::Text;
using webtest::Answer;
using webtest::Count;
using webtest::kAcceptLine;
using webtest::Ok;
using webtest::RawHttpServer;
using webtest::Script;

std::string HostOf(const RawHttpServer& server) {
  return "127.0.0.1:" + std::to_string(server.Port());
}

class CurlExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ExchangeLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.stallTimeoutMs = 2000;
    SetExchangeLimits(limits);
  }
  void TearDown() override { SetExchangeLimits(ExchangeLimits{}); }

  // A GET through this test's own client (and so its own cookie store).
  Bytes Get(const Text& url, Text* responseHeaders = nullptr) {
    Text headers;
    Text block;
    Bytes body = HttpExchange(client_, url, "", "", headers, "", block);
    if (responseHeaders != nullptr) *responseHeaders = block;
    return body;
  }

  int pumps_ = 0;
  CurlHttpClient client_{[this] { ++pumps_; }};
};

TEST_F(CurlExchange, LoginRequestArrivesWithExactlyTheProgramsLines) {
  RawHttpServer server([](const std::string&) { return Ok("<html>ok</html>"); });
  // As the login builds it: the fields encoded, joined to the server's base unchanged.
  const Text path =
      "loginAction.do?zjh=" + PercentEncode("2020123456") + "&mm=" + PercentEncode("pa&ss w#1");
  EXPECT_EQ(FetchPage(server.Base(), path), "<html>ok</html>");

  const std::string url = server.Base() + path;
  const std::string expected =
      "GET /loginAction.do?zjh=2020123456&mm=pa%26ss%20w%231 HTTP/1.1\r\n"
      "Host: " +
      HostOf(server) +
      "\r\n"
      "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n" +
      kAcceptLine + "Referer: " + url + "\r\n" +
      "Accept-Language: zh-cn\r\n"
      "\r\n";
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], expected);
}

TEST_F(CurlExchange, PathGoesOutUnchanged) {
  RawHttpServer server([](const std::string&) { return Ok("x"); });
  const struct {
    Text relative;
    std::string requestLine;
  } cases[] = {
      {"/gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001",
       "GET //gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001 HTTP/1.1\r\n"},
      {"a/../B/./c?X=%41%zz", "GET /a/../B/./c?X=%41%zz HTTP/1.1\r\n"},
      {"", "GET / HTTP/1.1\r\n"},
      // What a request line cannot carry goes percent-encoded: space, "#", GBK bytes.
      {"p q#r?成绩", "GET /p%20q%23r?%B3%C9%BC%A8 HTTP/1.1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    const size_t before = server.Requests().size();
    EXPECT_EQ(Get(server.Base() + c.relative).data, "x");
    ASSERT_EQ(server.Requests().size(), before + 1);
    EXPECT_TRUE(server.Requests().back().starts_with(c.requestLine)) << server.Requests().back();
  }
}

TEST_F(CurlExchange, HeaderBlockIsTheFinalAnswersWithCrLf) {
  RawHttpServer server([](const std::string&) {
    // Bare line feeds come back as CR LF; an interim answer is not part of the block.
    return Script{webtest::Send("HTTP/1.1 100 Continue\r\n\r\n"
                                "HTTP/1.1 200 OK\nContent-Length: 2\nX-A: b\n\nhi"),
                  webtest::CloseConnection()};
  });
  Text block;
  EXPECT_EQ(Get(server.Base(), &block).data, "hi");
  EXPECT_EQ(block, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-A: b\r\n\r\n");
}

TEST_F(CurlExchange, EmptyBodyIsEmptyNotTheFailureBody) {
  RawHttpServer server([](const std::string&) { return Ok(""); });
  Text block;
  const Bytes body = Get(server.Base(), &block);
  EXPECT_EQ(body, Bytes{});
  EXPECT_TRUE(block.starts_with("HTTP/1.1 200 OK\r\n")) << block;
}

TEST_F(CurlExchange, ErrorStatusStillGivesItsPage) {
  RawHttpServer server([](const std::string&) {
    return Answer("HTTP/1.1 500 Internal Server Error", "", "<h1>error</h1>");
  });
  EXPECT_EQ(FetchPage(server.Base(), "x"), "<h1>error</h1>");
}

TEST_F(CurlExchange, BodyIsReadWholeAndFetchStopsAtAZeroByte) {
  std::string big;
  for (int i = 0; i < 300000; ++i) big += static_cast<char>('a' + i % 26);
  RawHttpServer server([&](const std::string& request) {
    if (request.starts_with("GET /zero")) return Ok(std::string("before\0after", 12));
    if (request.starts_with("GET /chunked")) {
      return Script{webtest::Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                  "3\r\nabc\r\n"),
                    webtest::Pause(50), webtest::Send("2\r\nde\r\n0\r\n\r\n"),
                    webtest::CloseConnection()};
    }
    return Ok(big);
  });
  EXPECT_EQ(Get(server.Base() + "big").data, big);
  EXPECT_EQ(Get(server.Base() + "zero").data, std::string("before\0after", 12));
  EXPECT_EQ(FetchPage(server.Base(), "zero"), "before");
  EXPECT_EQ(Get(server.Base() + "chunked").data, "abcde");
}

TEST_F(CurlExchange, AChunkedBodyCutShortGivesTheEmptyBody) {
  // libcurl sees the chunks; WinINet (under Wine) ends such a body as if it were whole, and its
  // interface shows nothing to tell the two apart.
  RawHttpServer server([](const std::string&) {
    return Script{webtest::Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab"),
                  webtest::CloseConnection()};
  });
  EXPECT_EQ(Get(server.Base()), Bytes{});
}

TEST_F(CurlExchange, ConnectionThatIsNeverAcceptedTimesOut) {
  // A listener whose queue is full: the kernel drops further connection requests unanswered.
  webtest::FullListener listener;
  ExchangeLimits limits;
  limits.connectTimeoutMs = 300;
  SetExchangeLimits(limits);
  const long long start = webtest::NowMs();
  EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(listener.Port()) + "/"), Bytes{});
  const long long waited = webtest::NowMs() - start;
  EXPECT_GE(waited, 250);  // it waited: the connection was not refused
  EXPECT_LT(waited, 2500);
}

TEST_F(CurlExchange, AnIdleConnectionWithBytesWaitingIsNotUsedAgain) {
  // Bytes the first answer did not announce arrive after it, before the next request starts:
  // that request goes out once, on a new connection, never on the spoilt one.
  RawHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /first ")) {
      return Script{webtest::Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfirst"),
                    webtest::Pause(20), webtest::Send(" and more")};
    }
    return webtest::KeptAnswer("HTTP/1.1 200 OK", "", "second");
  });
  EXPECT_EQ(Get(server.Base() + "first").data, "first");
  webtest::shim::SleepMs(150);
  EXPECT_EQ(Get(server.Base() + "second").data, "second");
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Connections(), 2);
}

TEST_F(CurlExchange, PumpRunsThroughoutASlowAnswer) {
  RawHttpServer server([](const std::string&) {
    return Script{webtest::Pause(300),
                  webtest::Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nab"),
                  webtest::Pause(300), webtest::Send("cd"), webtest::CloseConnection()};
  });
  int exchangePumps = 0;
  SetEventPump([&] { ++exchangePumps; });
  EXPECT_EQ(Get(server.Base()).data, "abcd");
  SetEventPump(nullptr);
  // Polls of at most 10 ms over 600 ms of waiting; the exchange's own pumps come before reads.
  EXPECT_GT(pumps_, 20);
  EXPECT_GE(exchangePumps, 3);
}

TEST_F(CurlExchange, AnotherExchangeMayRunInsideTheWait) {
  RawHttpServer slow([](const std::string&) {
    return Script{webtest::Pause(300),
                  webtest::Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nslow"),
                  webtest::CloseConnection()};
  });
  RawHttpServer quick([](const std::string&) { return Ok("quick", "Set-Cookie: inner=1\r\n"); });
  // The same client, as when a second login starts inside the first one's wait.
  bool inside = false;
  Bytes inner;
  std::unique_ptr<CurlHttpClient> client;
  client = std::make_unique<CurlHttpClient>([&] {
    if (inside) return;
    inside = true;
    Text headers;
    Text block;
    inner = HttpExchange(*client, quick.Base(), "", "", headers, "", block);
  });
  Text headers;
  Text block;
  EXPECT_EQ(HttpExchange(*client, slow.Base(), "", "", headers, "", block).data, "slow");
  EXPECT_EQ(inner.data, "quick");
}

TEST_F(CurlExchange, PostSendsTheBodyWithTheProgramsLinesOnly) {
  RawHttpServer server([](const std::string&) { return Ok("posted"); });
  const Text url = server.Base() + "form.do";
  const std::string large(1500000, 'q');
  Text headers;
  Text block;
  EXPECT_EQ(HttpExchange(client_, url, "POST", "", headers, large, block).data, "posted");
  Text headers2 = "Content-Length: 5\r\n";
  EXPECT_EQ(HttpExchange(client_, url, "POST", "", headers2, "a=1&b", block).data, "posted");
  Text headers3;
  EXPECT_EQ(HttpExchange(client_, url, "POST", "", headers3, "", block).data, "posted");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[0].starts_with("POST /form.do HTTP/1.1\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                     "Content-Length: 1500000\r\n\r\n"));
  EXPECT_EQ(Count(requests[0], "Content-Length"), 1);
  EXPECT_THAT(requests[0], Not(HasSubstr("Expect")));
  EXPECT_TRUE(requests[0].ends_with("\r\n\r\n" + large));
  // The caller's Content-Length and the exchange's own.
  EXPECT_EQ(Count(requests[1], "\r\nContent-Length: 5\r\n"), 2);
  EXPECT_TRUE(requests[1].ends_with("\r\n\r\na=1&b"));
  // Nothing of the exchange's own for an empty body
  EXPECT_THAT(requests[2], Not(HasSubstr("Content-Type")));
  // (the client's own Content-Length: 0, as for any POST).
  EXPECT_TRUE(requests[2].ends_with("Accept-Language: zh-cn\r\nContent-Length: 0\r\n\r\n"))
      << requests[2];
}

TEST_F(CurlExchange, ProxyIsUsedOnlyWhenGiven) {
  RawHttpServer proxy([](const std::string&) { return Ok("via proxy"); });
  RawHttpServer server([](const std::string&) { return Ok("direct"); });
  // A proxy in the environment is not the program's choice.
  setenv("http_proxy", proxy.Base().c_str(), 1);
  setenv("HTTP_PROXY", proxy.Base().c_str(), 1);
  EXPECT_EQ(Get(server.Base() + "a").data, "direct");
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");

  Text headers;
  Text block;
  const Text url = server.Base() + "b?x=1";
  EXPECT_EQ(HttpExchange(client_, url, "", HostOf(proxy), headers, "", block).data, "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_TRUE(proxy.Requests()[0].starts_with("GET " + url + " HTTP/1.1\r\n"))
      << proxy.Requests()[0];
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(CurlExchange, HostsAndPortsNoServerCanHaveFailBeforeSending) {
  const Bytes failure{std::string(255, '\0')};
  for (const char* url : {"http://127.0.0.1:70000/", "http://127.0.0.1:-1/", "http:///x",
                          "http://user@127.0.0.1/", "http://a?b/"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Get(url), failure);
  }
}

using CurlLibraryDeathTest = ::testing::Test;

TEST_F(CurlLibraryDeathTest, LoadedWithTheFirstClientAndAMissingOneStopsNamingIt) {
  // A process of its own (not a fork of this one, where earlier cases made clients): libcurl is
  // not there until the first client is made, so the program starts without it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool before = dlopen(kCurlLibrary, RTLD_NOW | RTLD_NOLOAD) != nullptr;
        const CurlHttpClient client([] {});
        const bool after = dlopen(kCurlLibrary, RTLD_NOW | RTLD_NOLOAD) != nullptr;
        std::_Exit(!before && after ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(BindCurlFunctions("libcx-no-such-library.so"), ::testing::ExitedWithCode(255),
              HasSubstr("libcx-no-such-library.so"));
  EXPECT_EXIT(BindCurlFunctions("libc.so.6"), ::testing::ExitedWithCode(255),
              AllOf(HasSubstr("libc.so.6"), HasSubstr("curl_global_init")));
}

}  // namespace
}  // namespace web
