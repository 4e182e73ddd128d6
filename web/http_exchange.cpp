/*
 * Carries one request through an HttpClient from start to end. HttpExchange opens a client, a
 * connection and a request handle in turn, closing those already open when a later one fails. It
 * completes the header lines, sends, and reads the body in fixed chunks with PumpEvents before
 * each read. Only a full read sets the failure reason to kNone; every early return leaves
 * kNoAnswer. After all handles close, CookieTransfer hands the Set-Cookie lines to the client's
 * store.
 */
#include "web/http_exchange.h"

#include <array>

#include "web/event_pump.h"
#include "web/url.h"

namespace web {

using text::FindText;
using text::JoinTexts;
using text::Text;

namespace {

constexpr const char* kAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
constexpr const char* kAcceptLanguageLine = "Accept-Language: zh-cn\r\n";
constexpr const char* kContentTypeLine = "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr const char* kCookieHeaderName = "Set-Cookie: ";
// Must equal the length of kCookieHeaderName, since CookieTransfer cuts that many characters from
// each cookie line.
constexpr int32_t kCookieHeaderNameLength = 12;

// Returned by each return before a send; a send or read that fails yields an empty body instead.
text::Bytes FailureBody() {
  return text::BlankBytes(kFailureBodyLength);
}

// The lines of a header block: each ends at a line feed (not part of it) less one carriage
// return before it; a rest after the last line feed is a line too.
text::TextArray HeaderLines(const Text& block) {
  text::TextArray lines;
  Text::size_type begin = 0;
  while (begin < block.size()) {
    Text::size_type end = block.find('\n', begin);
    const bool lastLine = end == Text::npos;
    if (lastLine) end = block.size();
    Text line = block.substr(begin, end - begin);
    // "A\r\nB" gives "A" and "B"; a "\r" that ends the rest after the last line feed is kept.
    if (!lastLine && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    begin = end + 1;
  }
  return lines;
}

}  // namespace

void CompleteRequestHeaders(Text& headers, const Text& url) {
  if (FindText(headers, "Accept: ", 1, true) == -1) headers = JoinTexts(headers, kAcceptLine);
  if (FindText(headers, "Referer: ", 1, true) == -1) {
    headers = JoinTexts(headers, "Referer: ", url, "\r\n");
  }
  if (FindText(headers, "Accept-Language: ", 1, true) == -1) {
    headers = JoinTexts(headers, kAcceptLanguageLine);
  }
}

void CookieTransfer(HttpClient& client, const Text& headerBlock, const Text& host, bool secure) {
  if (FindText(headerBlock, kCookieHeaderName, 1, true) == -1) return;
  const Text cookieUrl = JoinTexts(secure ? "https://" : "http://", host);
  for (const Text& line : HeaderLines(headerBlock)) {
    if (FindText(line, kCookieHeaderName, 1, true) != -1) {
      const Text cookie = text::ReplaceTextAt(line, 1, kCookieHeaderNameLength);
      // The name is what comes before the first "=", and data is what comes after it: "sid=abc;
      // Path=/" gives "sid" and "abc; Path=/".
      const int32_t equals = FindText(cookie, "=", 1, false);
      const Text name = text::LeftText(cookie, equals - 1);
      const Text data = text::RightText(cookie, text::TextLength(cookie) - equals);
      client.StoreCookie(cookieUrl, name, data);
    }
    // Called after every line of the block, a cookie line or not.
    PumpEvents();
  }
}

text::Bytes HttpExchange(HttpClient& client, const Text& url, const Text& method, const Text& proxy,
                         Text& headers, const Text& body, Text& responseHeaders,
                         ExchangeFailure* failure) {
  ExchangeFailure ignored = ExchangeFailure::kNone;
  ExchangeFailure& why = failure != nullptr ? *failure : ignored;
  why = ExchangeFailure::kNoAnswer;  // until an answer has been read whole
  const Text path = UrlPath(url);
  const Text host = UrlHost(url, false);
  const bool secure = UrlIsSecure(url);

  // A proxy of spaces alone connects directly; any other proxy goes in as given, spaces included.
  const Text proxyList = text::RemoveAllSpaces(proxy).empty() ? Text() : JoinTexts("http=", proxy);
  // The limits are read at each exchange, so SetExchangeLimits acts on later exchanges.
  const HttpHandle session = client.OpenClient(kAgentText, proxyList, CurrentExchangeLimits());
  if (session == kNoHandle) return FailureBody();

  const HttpHandle connection = client.Connect(session, host, UrlPort(url), secure);
  if (connection == kNoHandle) {
    client.Close(session);
    return FailureBody();
  }

  const HttpHandle request = client.OpenRequest(connection, method, path, "HTTP/1.1");
  if (request == kNoHandle) {
    client.Close(connection);
    client.Close(session);
    return FailureBody();
  }

  // The caller's headers change in place and keep the added lines afterwards.
  CompleteRequestHeaders(headers, url);

  const Text verb = text::ToUpper(method);
  bool answered = false;
  if (method.empty() || text::TextEquals(verb, "GET")) {
    answered = client.SendRequest(request, headers, nullptr);
  } else if (text::TextEquals(verb, "POST")) {
    if (!body.empty()) {
      if (FindText(headers, "Content-Type: ", 1, true) == -1) {
        headers = JoinTexts(headers, kContentTypeLine);
      }
      headers = JoinTexts(headers, "Content-Length: ", text::NumberToText(text::TextLength(body)),
                          "\r\n");
    }
    answered = client.SendRequest(request, headers, body.empty() ? nullptr : &body);
  } else {
    // An unsupported verb sends nothing, and the reason stays kNoAnswer.
    client.Close(connection);
    client.Close(session);
    client.Close(request);
    return FailureBody();
  }

  // A failed send leaves nothing to read; the first read then reports the failure.
  bool failed = !answered;
  text::Bytes bodyBuffer;
  std::array<char, kReadChunkSize> chunk{};
  for (;;) {
    PumpEvents();
    const int32_t count = client.ReadRequest(request, chunk.data(), kReadChunkSize);
    // -1 marks the failure; -1 and 0 both end the loop.
    if (count < 0) failed = true;
    if (count <= 0) break;
    bodyBuffer.data.append(chunk.data(), static_cast<size_t>(count));
  }

  // The blanks stay when the exchange failed or the block does not fit.
  responseHeaders = text::BlankText(kHeaderBufferSize);
  if (failed) {
    why = client.Failure(request);
    // A failed exchange never reports kNone.
    if (why == ExchangeFailure::kNone) why = ExchangeFailure::kNoAnswer;
  } else {
    // The block counts as read only when it fits with its terminating zero; the text stops at the
    // first zero byte in it, as a zero-terminated buffer would.
    const std::optional<Text> block = client.RawHeaders(request);
    // Strictly less, so a block of 1023 bytes fits and one of 1024 does not. A block that does not
    // fit passes no cookies on.
    if (block && text::TextLength(*block) < kHeaderBufferSize) {
      responseHeaders = text::BytesToText(text::Bytes{*block});
    }
  }

  client.Close(request);
  client.Close(connection);
  client.Close(session);

  if (failed) return text::Bytes{};
  why = ExchangeFailure::kNone;
  CookieTransfer(client, responseHeaders, host, secure);
  return bodyBuffer;
}

text::Bytes HttpExchange(const Text& url, const Text& method, const Text& proxy, Text& headers,
                         const Text& body, Text& responseHeaders, ExchangeFailure* failure) {
  return HttpExchange(ProgramHttpClient(), url, method, proxy, headers, body, responseHeaders,
                      failure);
}

}  // namespace web
