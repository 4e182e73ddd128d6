/*
 * Turns a reference into the UrlParts a request goes to and keeps the redirect and header rules
 * both clients share. ResolveReference has Split cut the reference into scheme, authority, path
 * and query. It then picks the RFC 3986 case: reading host and port with ReadAuthority, or merging
 * with the base path and removing dot segments. RedirectTarget adds only the refusal of https to
 * http. The header helpers walk "Name: value\r\n" lines, and letter case is folded for A-Z only.
 */
#include "web/exchange_rules.h"

#include <string>

namespace web {

namespace {
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f');
}

constexpr int32_t kHttpPort = 80;
constexpr int32_t kHttpsPort = 443;

// The pieces of a reference (RFC 3986, appendix B), each absent or present (maybe empty).
struct Reference {
  std::optional<std::string_view> scheme, authority, query;
  std::string_view path;
};

// The fragment is cut first, so a "?" or "/" after "#" counts for nothing. "//h:8/x?q" gives
// authority "h:8", path "/x" and query "q"; "//h" gives authority "h" and an empty path.
Reference Split(std::string_view s) {
  Reference r;
  s = s.substr(0, s.find('#'));
  const size_t colon = s.find_first_of(":/?");
  // A scheme needs a ":" before any "/" or "?" and not at the start, so "a/b:c" and ":x" have
  // none.
  if (colon != std::string_view::npos && colon > 0 && s[colon] == ':') {
    r.scheme = s.substr(0, colon);
    s.remove_prefix(colon + 1);
  }
  if (s.starts_with("//")) {
    s.remove_prefix(2);
    const size_t end = s.find_first_of("/?");
    r.authority = s.substr(0, end);
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
  }
  const size_t question = s.find('?');
  r.path = s.substr(0, question);
  if (question != std::string_view::npos) r.query = s.substr(question + 1);
  return r;
}

// A bracketed IPv6 address: hex digits, ":" and "." (an IPv4 tail), at least one ":".
bool IsIpv6Literal(std::string_view host) {
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  for (const char c : inside) {
    if (!IsHexDigit(c) && c != ':' && c != '.') return false;
  }
  return inside.find(':') != std::string_view::npos;
}

// Host and port of an authority into parts; false when either is not one a request can go to.
bool ReadAuthority(std::string_view authority, UrlParts& parts) {
  if (authority.find('@') != std::string_view::npos) return false;
  // A bracketed host ends just after its "]", any other at its first ":". "[::1]:8443" gives host
  // "[::1]" and rest ":8443"; "[::1" without "]" fails both host tests below.
  size_t hostEnd = authority.find(authority.starts_with("[") ? ']' : ':');
  if (hostEnd != std::string_view::npos && authority[hostEnd] == ']') ++hostEnd;
  const std::string_view host = authority.substr(0, hostEnd);
  const std::string_view rest = host.size() == authority.size() ? "" : authority.substr(hostEnd);
  if (!IsHostName(host) && !IsIpv6Literal(host)) return false;
  parts.host = text::ToLower(text::Text(host));
  // The default port reads parts.secure, so the caller must set the scheme before calling.
  parts.port = parts.secure ? kHttpsPort : kHttpPort;
  // "h:" with an empty port means the scheme's default.
  if (rest.empty() || rest == ":") return true;
  // At most five digits, so the sum cannot overflow; ":65536" still parses, and the range check
  // refuses it, as it does ":0".
  if (rest.front() != ':' || rest.size() > 6) return false;
  int32_t port = 0;
  for (const char c : rest.substr(1)) {
    if (!IsDigit(c)) return false;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return false;
  parts.port = port;
  return true;
}

// RFC 3986, 5.2.4: "/a/b/../c/./d" gives "/a/c/d".
text::Text RemoveDotSegments(std::string_view in) {
  text::Text out;
  // Removes the last "/" and all after it; with no "/", the whole output.
  const auto dropLastSegment = [&out] {
    const size_t slash = out.rfind('/');
    out.erase(slash == text::Text::npos ? 0 : slash);
  };
  while (!in.empty()) {
    if (in.starts_with("../")) {
      in.remove_prefix(3);
    } else if (in.starts_with("./") || in.starts_with("/./")) {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.starts_with("/../")) {
      // "/../c" becomes "/c" and the output loses its last segment. "/a/.." traces as out "/a",
      // then in "/" with out "", then out "/".
      in.remove_prefix(3);
      dropLastSegment();
    } else if (in == "/..") {
      in = "/";
      dropLastSegment();
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      // Moves one segment, with its leading "/" when it has one, up to the next "/".
      const size_t end = in.find('/', 1);
      out.append(in.substr(0, end));
      in.remove_prefix(end == std::string_view::npos ? in.size() : end);
    }
  }
  return out;
}

// RFC 3986, 5.2.3: the reference's path after the base path's last "/".
text::Text Merge(const text::Text& basePath, std::string_view path) {
  // With no "/" in the base path, rfind gives npos, and npos + 1 is 0, so merged is empty and
  // becomes "/". Base "/dir/login.do" with "x" gives "/dir/x".
  text::Text merged = basePath.substr(0, basePath.rfind('/') + 1);
  if (merged.empty()) merged.push_back('/');
  return merged.append(path);
}

}  // namespace

bool UrlParts::SameServer(const UrlParts& other) const {
  return secure == other.secure && port == other.port && host == other.host;
}

text::Text UrlParts::Url() const {
  text::Text url = secure ? "https://" : "http://";
  // Appends, not a chain of +: GCC 12 at -O3 warns falsely (-Wrestrict) inside libstdc++'s
  // operator+(const char*, std::string&&).
  url.append(host).append(":").append(std::to_string(port)).append(path);
  return url;
}

text::Text UrlParts::PathWithoutQuery() const {
  return path.substr(0, path.find('?'));
}

std::optional<UrlParts> ResolveReference(const UrlParts& base, std::string_view reference) {
  const Reference r = Split(Trim(reference));
  UrlParts to = base;
  if (r.scheme) {
    if (!EqualsNoCase(*r.scheme, "http") && !EqualsNoCase(*r.scheme, "https")) return std::nullopt;
    // "http:x" has a scheme but no host, so it is refused.
    if (!r.authority) return std::nullopt;
    to.secure = EqualsNoCase(*r.scheme, "https");
  }
  text::Text query;
  if (r.authority) {
    if (!ReadAuthority(*r.authority, to)) return std::nullopt;
    to.path = RemoveDotSegments(r.path);
  } else if (r.path.empty()) {
    to.path = base.PathWithoutQuery();
    const size_t question = base.path.find('?');
    if (!r.query && question != text::Text::npos) query = base.path.substr(question);
  } else if (r.path.starts_with("/")) {
    to.path = RemoveDotSegments(r.path);
  } else {
    to.path = RemoveDotSegments(Merge(base.PathWithoutQuery(), r.path));
  }
  if (to.path.empty()) to.path.push_back('/');
  // A query of the reference, even an empty one ("?"), replaces any kept base query.
  if (r.query) query.assign(1, '?').append(*r.query);
  to.path.append(query);
  // Bytes from 0x80 up pass here; RequestTarget encodes them when the request line is written.
  if (HasControlByte(to.path)) return std::nullopt;
  return to;
}

std::optional<UrlParts> RedirectTarget(const UrlParts& from, std::string_view location) {
  std::optional<UrlParts> to = ResolveReference(from, location);
  // Only the step down is refused; http to https is allowed.
  if (to && from.secure && !to->secure) return std::nullopt;
  return to;
}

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
    // Tab (0x09) counts too.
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
    // Blanks around the name are trimmed, so "Content-Length : 3" is dropped as well. A line
    // without ":", such as the empty one, is kept.
    const bool named =
        colon != std::string_view::npos && EqualsNoCase(Trim(line.substr(0, colon)), name);
    // Each kept line keeps its own "\r\n"; only "\r\n" splits lines.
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

text::Text RequestTarget(const text::Text& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  text::Text target;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // A space (0x20) is encoded, and "%" stays, so an already encoded "%20" is not encoded twice.
    // Byte 0xC3 gives "%C3": the high nibble, then the low one.
    if (byte <= 0x20 || byte >= 0x7F || c == '#') {
      target += '%';
      target += kHex[byte >> 4];
      target += kHex[byte & 0x0F];
    } else {
      target += c;
    }
  }
  return target;
}

}  // namespace web
