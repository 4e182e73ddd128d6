/*
 * Sends a GET (empty method, no proxy, no body) of serverBase joined with relativePath through
 * HttpExchange, dropping the answer's header block and returning its body as text.
 */
#include "web/fetch.h"

#include "web/http_exchange.h"

namespace web {

text::Text FetchPage(const text::Text& serverBase, const text::Text& relativePath,
                     ExchangeFailure* failure) {
  text::Text headers;
  text::Text responseHeaders;
  const text::Bytes body = HttpExchange(text::JoinTexts(serverBase, relativePath), "", "", headers,
                                        "", responseHeaders, failure);
  return text::BytesToText(body);
}

}  // namespace web
