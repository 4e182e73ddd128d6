// The HTTP exchange through the WinINet client against a loopback server in the test process:
// the exact request bytes, the failures as WinINet meets them, POST, nothing left in WinINet's
// cache or cookie store for another process, and the binding of wininet.dll by name. The cases
// every client shares run from client_exchange_cases.cpp.
#include "web/wininet/http_client.h"

#include <windows.h>
#include <wininet.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/web/raw_http_server.h"
#include "web/event_pump.h"
#include "web/http_exchange.h"
#include "web/wininet/library.h"

namespace web {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using text::Bytes;
using text::Text;
using webtest::Answer;
using webtest::Count;
using webtest::kAcceptLine;
using webtest::Ok;
using webtest::RawHttpServer;
using webtest::Script;

class WinInetExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEventPump([this] { ++pumps_; });
    SetExchangeLimits(ExchangeLimits{});
  }
  void TearDown() override {
    SetEventPump(nullptr);
    SetExchangeLimits(ExchangeLimits{});
  }
  Bytes Get(const std::string& url, Text* block = nullptr) {
    Text headers;
    Text responseHeaders;
    Bytes body = HttpExchange(client_, url, "", "", headers, "", responseHeaders);
    if (block != nullptr) *block = responseHeaders;
    return body;
  }

  WinInetHttpClient client_{[] {}};
  int pumps_ = 0;
};

TEST_F(WinInetExchange, GetSendsTheProgramsLinesAndReadsTheBody) {
  RawHttpServer server([](const std::string&) { return Ok("成绩页", "X-Answer: yes\r\n"); });
  const std::string url = server.Base() + "gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001";
  Text block;
  EXPECT_EQ(Get(url, &block).data, "成绩页");
  EXPECT_THAT(block, StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_THAT(block, HasSubstr("X-Answer: yes\r\n"));
  EXPECT_GE(pumps_, 2);  // before each read

  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string request = server.Requests()[0];
  EXPECT_THAT(request,
              StartsWith("GET /gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001 HTTP/1.1\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\n" + kAcceptLine + "Referer: " + url +
                                 "\r\nAccept-Language: zh-cn\r\n"));
  EXPECT_THAT(request,
              HasSubstr("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"));
  EXPECT_THAT(request, HasSubstr("\r\nHost: 127.0.0.1:" + std::to_string(server.Port())));
  EXPECT_EQ(Count(request, "Accept: "), 1);
}

TEST_F(WinInetExchange, OtherMethodsSendNothingAndPostSendsItsBody) {
  RawHttpServer server([](const std::string&) { return Ok("posted"); });
  Text headers;
  Text block;
  EXPECT_EQ(HttpExchange(client_, server.Base(), "PUT", "", headers, "body", block),
            Bytes{std::string(255, '\0')});
  EXPECT_TRUE(server.Requests().empty());

  headers.clear();
  EXPECT_EQ(
      HttpExchange(client_, server.Base() + "form", "post", "", headers, "a=1&b=2", block).data,
      "posted");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_THAT(server.Requests()[0], StartsWith("post /form HTTP/1.1\r\n"));
  EXPECT_THAT(server.Requests()[0],
              HasSubstr("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
  EXPECT_EQ(Count(server.Requests()[0], "Content-Length: 7\r\n"), 1);
  EXPECT_TRUE(server.Requests()[0].ends_with("\r\n\r\na=1&b=2"));
}

TEST_F(WinInetExchange, NoAnswerIsWrittenToTheCache) {
  RawHttpServer server([](const std::string&) {
    return Ok("<table>grades</table>", "Cache-Control: max-age=3600\r\n");
  });
  const std::string url = server.Base() + "gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001";
  EXPECT_EQ(Get(url).data, "<table>grades</table>");
  DWORD size = 0;
  EXPECT_FALSE(GetUrlCacheEntryInfoA(url.c_str(), nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Runs wininet_session_process (beside this suite's executable) with the URLs and waits for it:
// its exit code, or -1 when it could not be started.
int RunSessionProcess(const std::vector<std::string>& urls) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command =
      std::filesystem::path(self).replace_filename("wininet_session_process.exe").string();
  command = "\"" + command + "\"";
  for (const std::string& url : urls) command += " " + url;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  WaitForSingleObject(process.hProcess, 30000);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

TEST(WinInetCookies, ACookieWithAnExpiryStaysWithTheProcessThatGotIt) {
  // WinINet's own store would keep it on disk for every later process of any program (and send
  // one an earlier run or another program left); the client's store ends with its process. The
  // name is this run's own, whatever earlier runs left in the prefix.
  const std::string name =
      "kept" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount());
  RawHttpServer server([&](const std::string& request) {
    if (request.starts_with("GET /login")) {
      return Ok("in",
                "Set-Cookie: " + name + "=1; Path=/; Expires=Fri, 01 Jan 2100 00:00:00 GMT\r\n");
    }
    return Ok("page");
  });
  EXPECT_EQ(RunSessionProcess({server.Base() + "login", server.Base() + "grades"}), 0);
  EXPECT_EQ(RunSessionProcess({server.Base() + "grades"}), 0);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_THAT(requests[1], HasSubstr("\r\nCookie: " + name + "=1\r\n"));
  EXPECT_THAT(requests[2], Not(HasSubstr(name)));
  // Nor did WinINet's store get it, in memory or on disk (Wine gives every cookie of the URL,
  // whatever name it is asked for).
  const std::string url = "http://127.0.0.1/";
  DWORD size = 0;
  std::string held;
  if (InternetGetCookieA(url.c_str(), nullptr, nullptr, &size) && size > 0) {
    held.resize(size);
    if (!InternetGetCookieA(url.c_str(), nullptr, held.data(), &size)) held.clear();
  }
  EXPECT_THAT(held, Not(HasSubstr(name)));
}

using WinInetBindingDeathTest = ::testing::Test;

TEST_F(WinInetBindingDeathTest, AMissingLibraryOrFunctionStopsNamingBoth) {
  EXPECT_EXIT(BindWinInetFunctions("cx-no-such-library.dll"), ::testing::ExitedWithCode(-1),
              HasSubstr("cx-no-such-library.dll"));
  EXPECT_EXIT(BindWinInetFunctions("kernel32.dll"), ::testing::ExitedWithCode(-1),
              AllOf(HasSubstr("kernel32.dll"), HasSubstr("InternetOpenA")));
}

}  // namespace
}  // namespace web
