#include "web/cookie_store.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "web/exchange_rules.h"

namespace web {

using text::Text;

namespace {

constexpr size_t kMaxCookieBytes = 4096;
constexpr size_t kMaxAttributeBytes = 1024;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Whether a cookie of that expiry is gone at now; kNever never is.
bool Expired(int64_t expires, int64_t now) {
  return expires != kNever && expires <= now;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The path of a request less its query; "/" when it is empty or not absolute.
std::string_view RequestPath(std::string_view path) {
  path = path.substr(0, path.find('?'));
  return path.empty() || path.front() != '/' ? std::string_view("/") : path;
}

// The digits of s as a number that stops growing at the largest int64_t.
int64_t SaturatedNumber(std::string_view digits) {
  int64_t n = 0;
  for (const char c : digits) {
    const int d = c - '0';
    if (n > (kNever - d) / 10) return kNever;
    n = n * 10 + d;
  }
  return n;
}

// The expiry a Max-Age value gives at now: nullopt when it is no number (the attribute is then
// ignored); the past for zero and less; now + seconds, stopping at the largest time.
std::optional<int64_t> MaxAgeExpiry(std::string_view value, int64_t now) {
  const bool negative = !value.empty() && value.front() == '-';
  const std::string_view digits = negative ? value.substr(1) : value;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  const int64_t seconds = SaturatedNumber(digits);
  if (negative || seconds == 0) return std::numeric_limits<int64_t>::min();
  // A clock that failed says -1, so now may be below zero and kNever - now not a number: the sum
  // itself is checked.
  int64_t expiry = 0;
  return __builtin_add_overflow(now, seconds, &expiry) ? kNever : expiry;
}

// The delimiters of a cookie date: every byte but controls other than tab, digits, ":",
// letters and bytes from 0x7F up.
bool IsDateDelimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// 1 or 2 (or up to `most`) digits at the start of token, not followed by another digit: their
// value, and where they end; nullopt otherwise.
std::optional<int> LeadingDigits(std::string_view token, size_t least, size_t most,
                                 size_t* end = nullptr) {
  size_t n = 0;
  while (n < token.size() && IsDigit(token[n])) ++n;
  if (n < least || n > most) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < n; ++i) value = value * 10 + (token[i] - '0');
  if (end != nullptr) *end = n;
  return value;
}

// hh:mm:ss with 1 or 2 digits each, then anything that does not start with a digit.
bool ParseTime(std::string_view token, int& hour, int& minute, int& second) {
  int* fields[] = {&hour, &minute, &second};
  for (int i = 0; i < 3; ++i) {
    size_t end = 0;
    const std::optional<int> value = LeadingDigits(token, 1, 2, &end);
    if (!value) return false;
    *fields[i] = *value;
    token.remove_prefix(end);
    if (i < 2) {
      if (token.empty() || token.front() != ':') return false;
      token.remove_prefix(1);
    }
  }
  return true;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The month a token names by its first three letters, any letter case: 1 to 12.
std::optional<int> MonthOf(std::string_view token) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() < 3) return std::nullopt;
  for (int m = 0; m < 12; ++m) {
    if (EqualsNoCase(token.substr(0, 3), kMonths[m])) return m + 1;
  }
  return std::nullopt;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// One "; key=value" attribute after the name=value pair of a Set-Cookie value.
struct Attribute {
  std::string_view text;   // from its ";" up to the next one, as it stands
  std::string_view key;    // trimmed
  std::string_view value;  // trimmed; empty when there is no "="
};

// Calls visit with each attribute of line, in order.
template <typename Visit>
void ForEachAttribute(std::string_view line, Visit visit) {
  size_t begin = line.find(';');
  while (begin != std::string_view::npos) {
    const size_t end = line.find(';', begin + 1);
    Attribute attribute;
    attribute.text = line.substr(begin, end == std::string_view::npos ? end : end - begin);
    const std::string_view keyValue = attribute.text.substr(1);
    const size_t is = keyValue.find('=');
    attribute.key = Trim(keyValue.substr(0, is));
    if (is != std::string_view::npos) attribute.value = Trim(keyValue.substr(is + 1));
    visit(attribute);
    begin = end;
  }
}

}  // namespace

bool ParseCookieDate(const Text& date, int64_t& seconds) {
  std::optional<int> day, month, year;
  bool timeFound = false;
  int hour = 0, minute = 0, second = 0;
  size_t begin = 0;
  while (begin < date.size()) {
    while (begin < date.size() && IsDateDelimiter(static_cast<unsigned char>(date[begin]))) {
      ++begin;
    }
    size_t end = begin;
    while (end < date.size() && !IsDateDelimiter(static_cast<unsigned char>(date[end]))) ++end;
    const std::string_view token = std::string_view(date).substr(begin, end - begin);
    begin = end;
    if (token.empty()) continue;
    if (!timeFound && ParseTime(token, hour, minute, second)) {
      timeFound = true;
    } else if (!day && LeadingDigits(token, 1, 2)) {
      day = LeadingDigits(token, 1, 2);
    } else if (!month && MonthOf(token)) {
      month = MonthOf(token);
    } else if (!year && LeadingDigits(token, 2, 4)) {
      year = LeadingDigits(token, 2, 4);
    }
  }
  if (!timeFound || !day || !month || !year) return false;
  int y = *year;
  if (y >= 70 && y <= 99) y += 1900;
  if (y >= 0 && y <= 69) y += 2000;
  if (y < 1601 || hour > 23 || minute > 59 || second > 59 || *day < 1 ||
      *day > DaysInMonth(y, *month)) {
    return false;
  }
  seconds = DaysFromCivil(y, *month, *day) * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

Text DefaultCookiePath(const Text& requestPath) {
  const std::string_view path = RequestPath(requestPath);
  const size_t lastSlash = path.rfind('/');
  return lastSlash == 0 ? Text("/") : Text(path.substr(0, lastSlash));
}

bool CookiePathMatches(const Text& cookiePath, const Text& path) {
  if (!path.starts_with(cookiePath)) return false;
  return path.size() == cookiePath.size() || cookiePath.ends_with('/') ||
         path[cookiePath.size()] == '/';
}

void CookieStore::Store(const Text& host, const Text& requestPath, const Text& setCookie,
                        int64_t now, bool secureChannel) {
  const std::string_view line = setCookie;
  const size_t semicolon = line.find(';');
  const std::string_view pair = line.substr(0, semicolon);
  const size_t equals = pair.find('=');
  if (equals == std::string_view::npos) return;
  Cookie cookie;
  cookie.host = text::ToLower(host);
  cookie.name = Text(Trim(pair.substr(0, equals)));
  cookie.value = Text(Trim(pair.substr(equals + 1)));
  if (cookie.name.empty() || HasControlByte(cookie.name) || HasControlByte(cookie.value) ||
      cookie.name.size() + cookie.value.size() > kMaxCookieBytes) {
    return;
  }
  cookie.path = DefaultCookiePath(requestPath);

  // The last valid one of each attribute counts; one that cannot be read counts as absent.
  std::optional<int64_t> maxAge, expires;
  ForEachAttribute(line, [&](const Attribute& a) {
    // As browsers do: an attribute value that long is no attribute, and no path for the store.
    if (a.value.size() > kMaxAttributeBytes) return;
    if (EqualsNoCase(a.key, "path")) {
      cookie.path = a.value.starts_with('/') ? Text(a.value) : DefaultCookiePath(requestPath);
    } else if (EqualsNoCase(a.key, "secure")) {
      cookie.secure = true;
    } else if (EqualsNoCase(a.key, "max-age")) {
      if (const std::optional<int64_t> expiry = MaxAgeExpiry(a.value, now)) maxAge = expiry;
    } else if (EqualsNoCase(a.key, "expires")) {
      int64_t when = 0;
      if (ParseCookieDate(Text(a.value), when)) expires = when;
    }
  });
  if (maxAge) {
    cookie.expires = *maxAge;
  } else if (expires) {
    cookie.expires = *expires;
  }

  // A channel anyone can read cannot set a Secure cookie: such a cookie would never go back over
  // it, and in place of a plain one of its name it would cost that one (the login).
  if (cookie.secure && !secureChannel) return;

  const auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) {
    return c.host == cookie.host && c.name == cookie.name;
  });
  const bool expired = Expired(cookie.expires, now);
  if (same != cookies_.end()) {
    if (expired) {
      // Ending the cookie of another path ends nothing held here: one answer may set the name for
      // "/" and end it for "/app", and the login must outlive the second line.
      if (same->path == cookie.path) cookies_.erase(same);
    } else {
      cookie.created = same->created;
      cookie.lastStored = stored_++;
      *same = std::move(cookie);
    }
    return;
  }
  if (expired) return;
  MakeRoom(cookie.host, now);
  cookie.created = cookie.lastStored = stored_++;
  cookies_.push_back(std::move(cookie));
}

void CookieStore::MakeRoom(const Text& host, int64_t now) {
  std::erase_if(cookies_, [now](const Cookie& c) { return Expired(c.expires, now); });
  const auto dropStalest = [this](auto belongs) {
    auto stalest = cookies_.end();
    for (auto it = cookies_.begin(); it != cookies_.end(); ++it) {
      if (belongs(*it) && (stalest == cookies_.end() || it->lastStored < stalest->lastStored)) {
        stalest = it;
      }
    }
    if (stalest != cookies_.end()) cookies_.erase(stalest);
  };
  const auto ofHost = [&host](const Cookie& c) { return c.host == host; };
  while (static_cast<size_t>(std::count_if(cookies_.begin(), cookies_.end(), ofHost)) >=
         kMaxPerHost) {
    dropStalest(ofHost);
  }
  while (cookies_.size() >= kMaxCookies) {
    dropStalest([](const Cookie&) { return true; });
  }
}

Text CookieStore::CookieLine(const Text& host, const Text& path, int64_t now, bool secure) const {
  const Text lowerHost = text::ToLower(host);
  const Text requestPath(RequestPath(path));
  std::vector<const Cookie*> sent;
  for (const Cookie& c : cookies_) {
    if (c.host == lowerHost && !Expired(c.expires, now) && (secure || !c.secure) &&
        CookiePathMatches(c.path, requestPath)) {
      sent.push_back(&c);
    }
  }
  std::sort(sent.begin(), sent.end(), [](const Cookie* a, const Cookie* b) {
    if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
    return a->created < b->created;
  });
  Text line;
  for (const Cookie* c : sent) {
    if (!line.empty()) line += "; ";
    line += c->name + "=" + c->value;
  }
  return line;
}

}  // namespace web
