#include "web/exchange_rules.h"

namespace web {

namespace {
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

bool IsHostName(std::string_view host) {
  if (host.empty()) return false;
  for (const char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool HasControlByte(std::string_view s) {
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool RedirectDropsBody(int status, const text::Text& verb) {
  return status == 303 || ((status == 301 || status == 302) && EqualsNoCase(verb, "POST"));
}

text::Text WithoutHeader(const text::Text& headers, std::string_view name) {
  text::Text kept;
  size_t begin = 0;
  while (begin < headers.size()) {
    size_t end = headers.find("\r\n", begin);
    end = end == text::Text::npos ? headers.size() : end + 2;
    const std::string_view line = std::string_view(headers).substr(begin, end - begin);
    const size_t colon = line.find(':');
    const bool named =
        colon != std::string_view::npos && EqualsNoCase(Trim(line.substr(0, colon)), name);
    if (!named) kept.append(line);
    begin = end;
  }
  return kept;
}

text::Text RedirectHeaders(const text::Text& headers, bool dropsBody, bool sameServer) {
  text::Text kept = headers;
  if (dropsBody) kept = WithoutHeader(WithoutHeader(kept, "content-length"), "content-type");
  if (!sameServer) kept = WithoutHeader(kept, "referer");
  return kept;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace web
