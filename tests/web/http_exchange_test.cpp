// The exchange's steps, driven through a client that records every call (and every event pump)
// in one log, so that order, arguments and results can be checked without a network.
#include "web/http_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "web/event_pump.h"

namespace web {
namespace {

using ::testing::ElementsAre;
using text::Bytes;
using text::Text;

// The Accept line the exchange adds when the caller's headers lack one; it ends in CR LF so the
// next added line starts cleanly.
const Text kAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";

// A fake client whose handles are fixed (1 client, 2 connection, 3 request), so each log entry
// shows which handle a call received; the fail flags make the matching open return kNoHandle
// instead.
class RecordingClient : public HttpClient {
 public:
  // What the client is told to do.
  bool failClient = false, failConnection = false, failRequest = false;
  // When false, SendRequest fails and every read returns -1.
  bool answered = true;
  std::deque<std::string> chunks;                    // delivered one per read; then 0
  bool failAfterChunks = false;                      // -1 instead of the final 0
  ExchangeFailure failure = ExchangeFailure::kNone;  // what Failure says
  // std::nullopt stands for a client that has no header block to give.
  std::optional<Text> rawHeaders = Text("HTTP/1.1 200 OK\r\n\r\n");

  // What it saw.
  std::vector<std::string> log;
  Text sentHeaders;
  std::optional<Text> sentBody;
  std::vector<int32_t> readSizes;
  ExchangeLimits limits;

  // The event pump is global, so only one RecordingClient may live at a time: its pumps go into
  // the same log as its calls, and destruction clears the pump so it never reaches a destroyed
  // object.
  RecordingClient() {
    SetEventPump([this] { log.push_back("pump"); });
  }
  ~RecordingClient() override { SetEventPump(nullptr); }

  HttpHandle OpenClient(const Text& agent, const Text& proxyList,
                        const ExchangeLimits& l) override {
    log.push_back("open client " + agent + " [" + proxyList + "]");
    limits = l;
    // The limits are kept so a test can compare them with the current exchange limits.
    return failClient ? kNoHandle : 1;
  }
  HttpHandle Connect(HttpHandle client, const Text& host, int32_t port, bool secure) override {
    log.push_back("connect " + std::to_string(client) + " " + host + " " + std::to_string(port) +
                  (secure ? " https" : ""));
    return failConnection ? kNoHandle : 2;
  }
  ExchangeFailure Failure(HttpHandle) override {
    log.push_back("failure");
    return failure;
  }
  HttpHandle OpenRequest(HttpHandle connection, const Text& verb, const Text& path,
                         const Text& version) override {
    log.push_back("open request " + std::to_string(connection) + " [" + verb + "] " + path + " " +
                  version);
    return failRequest ? kNoHandle : 3;
  }
  bool SendRequest(HttpHandle request, const Text& headers, const Text* body) override {
    log.push_back("send " + std::to_string(request));
    sentHeaders = headers;
    if (body != nullptr) sentBody = *body;
    return answered;
  }
  int32_t ReadRequest(HttpHandle, char* buffer, int32_t size) override {
    log.push_back("read");
    readSizes.push_back(size);
    if (!answered) return -1;
    // Once the chunks run out, 0 marks the end of the body, or -1 when a broken-off body is
    // wanted.
    if (chunks.empty()) return failAfterChunks ? -1 : 0;
    const std::string chunk = chunks.front();
    chunks.pop_front();
    // The chunk is copied without checking size, so chunks must be no longer than the read size
    // the exchange asks for.
    chunk.copy(buffer, chunk.size());
    return static_cast<int32_t>(chunk.size());
  }
  std::optional<Text> RawHeaders(HttpHandle) override {
    log.push_back("raw headers");
    return rawHeaders;
  }
  void Close(HttpHandle handle) override {
    // The three fixed handles map to their kind by index; any other value in range logs "?".
    static const char* const kKinds[] = {"?", "client", "connection", "request"};
    log.push_back(std::string("close ") + kKinds[handle < 4 ? handle : 0]);
  }
  void StoreCookie(const Text& url, const Text& name, const Text& data) override {
    log.push_back("cookie " + url + " [" + name + "] [" + data + "]");
  }

  // The log without the pumps and reads, for the order of the other calls.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const std::string& entry : log) {
      if (entry != "pump" && entry != "read") calls.push_back(entry);
    }
    return calls;
  }
};

// Headers are taken by value so the caller's text is untouched, and the response block starts as
// "old" so a test can see whether it was replaced.
Bytes Exchange(RecordingClient& client, const Text& url, const Text& method = "",
               const Text& body = "", Text headers = "", const Text& proxy = "") {
  Text responseHeaders = "old";
  return HttpExchange(client, url, method, proxy, headers, body, responseHeaders);
}

// What the exchange returns when no request was ever sent: 255 zero bytes, distinct from the empty
// body of a failure after sending.
const Bytes kFailureBody{std::string(255, '\0')};

TEST(HttpExchange, GetWithNothingGivenSendsTheThreeLinesAndReadsTheBody) {
  RecordingClient client;
  // The second chunk holds a zero byte, so the body must be joined by length, not as a C string.
  client.chunks = {std::string(2048, 'a'), std::string("b\0c", 3)};
  Text headers;
  Text responseHeaders;
  const Text url = "http://Host.Example:8936/loginAction.do?zjh=1&mm=2";
  const Bytes body = HttpExchange(client, url, "", "", headers, "", responseHeaders);

  EXPECT_EQ(body.data, std::string(2048, 'a') + std::string("b\0c", 3));
  const Text expectedHeaders = kAcceptLine + "Referer: " + url + "\r\nAccept-Language: zh-cn\r\n";
  EXPECT_EQ(headers, expectedHeaders);
  EXPECT_EQ(client.sentHeaders, expectedHeaders);
  EXPECT_FALSE(client.sentBody.has_value());
  EXPECT_EQ(responseHeaders, "HTTP/1.1 200 OK\r\n\r\n");
  // The host arrives lower-cased with the URL's port, a blank method goes to OpenRequest as blank,
  // and the handles close in the reverse of their opening.
  EXPECT_THAT(client.Calls(),
              ElementsAre("open client Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0) []",
                          "connect 1 host.example 8936",
                          "open request 2 [] /loginAction.do?zjh=1&mm=2 HTTP/1.1", "send 3",
                          "raw headers", "close request", "close connection", "close client"));
  // A pump before every read, the last read (0) included; reads of 2048 bytes.
  EXPECT_THAT(client.log, ::testing::Contains("pump"));
  // Entries 0 to 3 are the open, connect, open request and send; 4 to 9 are three pump/read pairs:
  // two chunks, then the final 0.
  const std::vector<std::string> reads(client.log.begin() + 4, client.log.begin() + 10);
  EXPECT_THAT(reads, ElementsAre("pump", "read", "pump", "read", "pump", "read"));
  // Every read asks for 2048 bytes, however much came before: the reads return 2048, 3 and 0.
  EXPECT_THAT(client.readSizes, ElementsAre(2048, 2048, 2048));
  EXPECT_EQ(client.limits.stallTimeoutMs, CurrentExchangeLimits().stallTimeoutMs);
}

// Missing names are appended in the order Accept, Referer (the URL itself), Accept-Language, each
// found by a case-insensitive search of the whole text.
TEST(HttpExchange, CompletesHeadersOnlyWithTheNamesFoundNowhere) {
  const Text url = "http://jw/p";
  const Text referer = "Referer: http://jw/p\r\n";
  const Text language = "Accept-Language: zh-cn\r\n";
  const struct {
    Text given;
    Text completed;
  } cases[] = {
      {"", kAcceptLine + referer + language},
      // Any letter case counts as the name being there.
      {"accept: text/html\r\n", "accept: text/html\r\n" + referer + language},
      {"REFERER: x\r\n", "REFERER: x\r\n" + kAcceptLine + language},
      // "Accept: " does not occur inside "Accept-Language: ".
      {language, language + kAcceptLine + referer},
      // The names are searched anywhere, not only at a line start.
      {"X-Note: see Referer: y\r\n", "X-Note: see Referer: y\r\n" + kAcceptLine + language},
      // Appended right after the text: a caller text without "\r\n" runs into the first line.
      {"X-A: 1", "X-A: 1" + kAcceptLine + referer + language},
      {kAcceptLine + referer + language, kAcceptLine + referer + language},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    Text headers = c.given;
    CompleteRequestHeaders(headers, url);
    EXPECT_EQ(headers, c.completed);
  }
}

// For POST with a non-empty body, Content-Type is added unless present in any case, then
// Content-Length always; for "a=1&b=2" that is 7. A GET never sends its body.
TEST(HttpExchange, MethodDecidesWhatIsSent) {
  const Text base = kAcceptLine + "Referer: http://jw/p\r\nAccept-Language: zh-cn\r\n";
  const Text contentType = "Content-Type: application/x-www-form-urlencoded\r\n";
  const struct {
    Text method;
    Text body;
    Text headers;
    Text sentHeaders;
    std::optional<Text> sentBody;
  } cases[] = {
      {"", "ignored", "", base, std::nullopt},
      {"get", "ignored", "", base, std::nullopt},
      {"GeT", "", "", base, std::nullopt},
      {"POST", "a=1&b=2", "", base + contentType + "Content-Length: 7\r\n", Text("a=1&b=2")},
      {"post", "x", "content-type: text/plain\r\n",
       "content-type: text/plain\r\n" + base + "Content-Length: 1\r\n", Text("x")},
      // A Content-Length of the caller's own gets a second one.
      {"POST", "hello", "Content-Length: 5\r\n",
       "Content-Length: 5\r\n" + base + contentType + "Content-Length: 5\r\n", Text("hello")},
      // An empty body: neither line, and no body.
      {"POST", "", "", base, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.body);
    RecordingClient client;
    Exchange(client, "http://jw/p", c.method, c.body, c.headers);
    EXPECT_EQ(client.sentHeaders, c.sentHeaders);
    EXPECT_EQ(client.sentBody, c.sentBody);
    // The method reaches OpenRequest exactly as given, so "GeT" stays "GeT".
    EXPECT_THAT(client.Calls(),
                ::testing::Contains("open request 2 [" + c.method + "] /p HTTP/1.1"));
  }
}

// The kind of each call (its first words), without the arguments.
std::vector<std::string> CallKinds(const RecordingClient& client) {
  // For example, "send 3" gives "send", "close request" gives "close request", and "raw headers"
  // has no third word, so find returns npos and the whole entry is kept.
  std::vector<std::string> kinds;
  for (const std::string& call : client.Calls()) {
    const size_t firstSpace = call.find(' ');
    const bool twoWords =
        call.starts_with("open") || call.starts_with("close") || call.starts_with("raw");
    kinds.push_back(call.substr(0, twoWords ? call.find(' ', firstSpace + 1) : firstSpace));
  }
  return kinds;
}

// Failures before sending give the 255-zero body and kNoAnswer; after sending, an empty body and
// the client's own reason. DELETE is refused only after the request is opened, which is why its
// request handle closes last.
TEST(HttpExchange, EachFailureClosesWhatWasOpenedInItsOrderAndSaysWhy) {
  using enum ExchangeFailure;
  const struct {
    const char* what;
    void (*setUp)(RecordingClient&);
    Text method;
    Bytes result;
    ExchangeFailure why;
    std::vector<std::string> calls;
  } cases[] = {
      {"no client handle",
       [](RecordingClient& c) { c.failClient = true; },
       "",
       kFailureBody,
       kNoAnswer,
       {"open client"}},
      {"no connection handle",
       [](RecordingClient& c) { c.failConnection = true; },
       "",
       kFailureBody,
       kNoAnswer,
       {"open client", "connect", "close client"}},
      {"no request handle",
       [](RecordingClient& c) { c.failRequest = true; },
       "",
       kFailureBody,
       kNoAnswer,
       {"open client", "connect", "open request", "close connection", "close client"}},
      {"another method",
       [](RecordingClient&) {},
       "DELETE",
       kFailureBody,
       kNoAnswer,
       {"open client", "connect", "open request", "close connection", "close client",
        "close request"}},
      // The client's reason, asked before the request is closed.
      {"no answer",
       [](RecordingClient& c) {
         c.answered = false;
         c.failure = kCertificate;
       },
       "",
       Bytes{},
       kCertificate,
       {"open client", "connect", "open request", "send", "failure", "close request",
        "close connection", "close client"}},
      // A body that breaks off is no body: the exchange failed, and its cookies are not taken.
      {"a read fails",
       [](RecordingClient& c) {
         c.chunks = {"part"};
         c.failAfterChunks = true;
         c.rawHeaders = "HTTP/1.1 200 OK\r\nSet-Cookie: a=b\r\n\r\n";
         c.failure = kTimeOut;
       },
       "",
       Bytes{},
       kTimeOut,
       {"open client", "connect", "open request", "send", "failure", "close request",
        "close connection", "close client"}},
      {"a client that gives no reason",
       [](RecordingClient& c) { c.answered = false; },
       "",
       Bytes{},
       kNoAnswer,
       {"open client", "connect", "open request", "send", "failure", "close request",
        "close connection", "close client"}},
      {"an empty body",
       [](RecordingClient&) {},
       "",
       Bytes{},
       kNone,
       {"open client", "connect", "open request", "send", "raw headers", "close request",
        "close connection", "close client"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingClient client;
    c.setUp(client);
    Text headers;
    Text responseHeaders;
    // The preset differs from every expected result except kTimeOut's own case, where the client
    // sets kTimeOut itself, so a left-over value would show.
    ExchangeFailure why = kTimeOut;
    EXPECT_EQ(
        HttpExchange(client, "http://jw/p", c.method, "", headers, "x", responseHeaders, &why),
        c.result);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(CallKinds(client), c.calls);
  }
}

TEST(HttpExchange, AnHttpsUrlConnectsSecurelyAndItsCookiesAreFiledForHttps) {
  RecordingClient client;
  client.rawHeaders = "HTTP/1.1 200 OK\r\nSet-Cookie: JSESSIONID=s; Secure\r\n\r\n";
  Exchange(client, "https://Jw.Example.EDU/loginAction.do?zjh=1");
  EXPECT_THAT(client.Calls(),
              ::testing::IsSupersetOf({"connect 1 jw.example.edu 443 https",
                                       "cookie https://jw.example.edu [JSESSIONID] [s; Secure]"}));
}

// Each case starts from "old", so the replacement is seen in every outcome: the block with its
// end, 1024 spaces, or the text up to an inner zero.
TEST(HttpExchange, HeaderBlockIsKeptOnlyWhenItFitsWithItsZero) {
  const Text spaces(1024, ' ');
  // 20 bytes of status line and "X: ", 999 y's and the 4-byte ending make 1023, leaving exactly
  // room for the zero in 1024.
  const Text fits = "HTTP/1.1 200 OK\r\nX: " + Text(1023 - 24, 'y') + "\r\n\r\n";
  ASSERT_EQ(fits.size(), 1023u);
  const struct {
    const char* what;
    std::optional<Text> block;
    bool answered;
    Text responseHeaders;
  } cases[] = {
      {"1023 bytes", fits, true, fits},
      {"1024 bytes", fits + "z", true, spaces},
      {"a zero inside", Text("HTTP/1.1 200 OK\r\nX: a\0b\r\n\r\n", 27), true,
       "HTTP/1.1 200 OK\r\nX: a"},
      {"no block", std::nullopt, true, spaces},
      {"no answer", Text("HTTP/1.1 200 OK\r\n\r\n"), false, spaces},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingClient client;
    client.rawHeaders = c.block;
    client.answered = c.answered;
    Text headers;
    Text responseHeaders = "old";
    HttpExchange(client, "http://jw/p", "", "", headers, "", responseHeaders);
    EXPECT_EQ(responseHeaders, c.responseHeaders);
  }
}

TEST(HttpExchange, CookieTransferHandsOverEverySetCookieLineAsItStands) {
  RecordingClient client;
  client.rawHeaders =
      "HTTP/1.1 200 OK\r\n"
      "Set-Cookie: JSESSIONID=abc123; Path=/\r\n"
      "set-cookie: token=a=b==; expires=Thu, 01 Jan 2099 00:00:00 GMT\r\n"
      "X-Note: Set-Cookie: late=1\r\n"
      "Set-Cookie: novalue\r\n"
      "Set-Cookie: =onlydata\n"
      "Set-Cookie: empty=\r\n"
      "\r\n";
  Exchange(client, "http://Jwc.EDU:8936/x");
  // Only the entries after the client handle is closed are kept, showing that the cookie pass runs
  // after every handle is closed.
  std::vector<std::string> afterClose;
  bool closed = false;
  for (const std::string& entry : client.log) {
    if (closed) afterClose.push_back(entry);
    if (entry == "close client") closed = true;
  }
  // Each line in turn, a pump after every one of the eight lines; host lower-cased, no port.
  EXPECT_THAT(afterClose,
              ElementsAre("pump", "cookie http://jwc.edu [JSESSIONID] [abc123; Path=/]", "pump",
                          "cookie http://jwc.edu [token] [a=b==; expires=Thu, 01 Jan 2099 "
                          "00:00:00 GMT]",
                          "pump", "cookie http://jwc.edu [Cookie: late] [1]", "pump",
                          "cookie http://jwc.edu [] [novalue]", "pump",
                          "cookie http://jwc.edu [] [onlydata]", "pump",
                          "cookie http://jwc.edu [empty] []", "pump", "pump"));
}

// Neither "Set-Cookie:" without a space nor "Cookie:" alone counts as the name.
TEST(HttpExchange, CookieTransferDoesNothingWithoutASetCookieName) {
  RecordingClient client;
  client.rawHeaders = "HTTP/1.1 200 OK\r\nSet-Cookie:a=b\r\nCookie: c=d\r\n\r\n";
  Exchange(client, "http://jw/");
  for (const std::string& entry : client.log) EXPECT_FALSE(entry.starts_with("cookie")) << entry;
  // Not a single pump after the handles are closed: the pass did not run.
  EXPECT_EQ(client.log.back(), "close client");
}

// Per these cases, a proxy made only of spaces (the full-width one included) counts as blank,
// while a tab does not; otherwise the list is "http=" and the proxy untrimmed.
TEST(HttpExchange, ProxyIsUsedUnlessItIsBlank) {
  const struct {
    Text proxy;
    Text list;
  } cases[] = {
      {"", ""},
      {" \t", "http= \t"},
      {"  　", ""},
      {"127.0.0.1:3128", "http=127.0.0.1:3128"},
      {" p:1 ", "http= p:1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proxy);
    RecordingClient client;
    Exchange(client, "http://jw/", "", "", "", c.proxy);
    EXPECT_EQ(client.log.front(),
              "open client Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0) [" + c.list + "]");
  }
}

}  // namespace
}  // namespace web
