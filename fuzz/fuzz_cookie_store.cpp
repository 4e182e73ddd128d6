// The cookie store over arbitrary sequences of Set-Cookie lines, requests and the passing of
// time, for three hosts in any letter case, a few request paths, over http and https.
//
// The input is pieces between zero bytes. A piece's first byte b says what happens; the rest is
// the Set-Cookie value of a store, less any Expires attribute it carries:
//   b % 4 == 0       store the rest for host ((b >> 2) & 3) % 3 from path (b >> 4) & 3
//   b % 4 == 1       the same, with an Expires date built from the next 8 bytes (see Dated)
//   b % 4 == 2       a request of that host for that path
//   b % 4 == 3       time passes by step (b >> 2) & 7 (up to the end of time)
// Bit 0x40 makes the answer's channel and the request secure (https); bit 0x80 writes the host
// in capitals. After every step the Cookie line must be what a plain model of the store says:
// one cookie per host and name, the latest store of it, alive while its Max-Age (or else
// Expires, read here through timegm) says so, counted in 128 bits; an expired line removes the
// held cookie only when the paths agree; a Secure cookie only from a secure channel and only for
// a secure request; attributes beyond 1024 bytes ignored; path-matched, longer paths first then
// the order of first storing; at most 50 per host and 3000 in all, the least recently stored
// going first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "web/cookie_store.h"

namespace {

using text::Text;

const Text kHosts[] = {"127.0.0.1", "localhost", "jwc.example.edu"};
const Text kPaths[] = {"/", "/loginAction.do?zjh=1", "/sub/dir/page", "/sub"};
constexpr int64_t kSteps[] = {
    0, 1, 59, 3600, 86400, 3155760000, int64_t{1} << 62, std::numeric_limits<int64_t>::max()};
constexpr int64_t kStart = 1623233894;
constexpr int64_t kEnd = std::numeric_limits<int64_t>::max();
constexpr unsigned kSecureBit = 0x40;
constexpr unsigned kCapitalsBit = 0x80;
constexpr std::size_t kDateBytes = 8;

struct ModelCookie {
  Text host, name, value, path;
  __int128 expires = 0;  // never: beyond any int64_t
  bool secure = false;
  uint64_t created = 0;
  uint64_t lastStored = 0;
};

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

Text Trimmed(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return Text(s);
}

Text Lower(Text s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return s;
}

Text Upper(Text s) {
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return s;
}

bool Control(const Text& s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
  });
}

Text Folder(const Text& requestPath) {
  Text path = requestPath.substr(0, requestPath.find('?'));
  if (path.empty() || path[0] != '/') return "/";
  const size_t last = path.rfind('/');
  return last == 0 ? Text("/") : path.substr(0, last);
}

// The ";"-separated parts of a Set-Cookie value: the pair first, then the attributes.
std::vector<Text> Parts(const Text& line) {
  std::vector<Text> parts;
  size_t begin = 0;
  for (;;) {
    const size_t semicolon = line.find(';', begin);
    parts.push_back(line.substr(begin, semicolon == Text::npos ? Text::npos : semicolon - begin));
    if (semicolon == Text::npos) return parts;
    begin = semicolon + 1;
  }
}

Text KeyOf(const Text& attribute) {
  return Lower(Trimmed(std::string_view(attribute).substr(0, attribute.find('='))));
}

// The fuzzed value without its Expires attributes, whose text dates the model cannot judge on
// its own; the store still reads them for robustness elsewhere (the dates the model checks are
// the ones Dated builds).
Text WithoutExpires(const Text& line) {
  const std::vector<Text> parts = Parts(line);
  Text kept = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) {
    if (KeyOf(parts[i]) != "expires") kept.append(";").append(parts[i]);
  }
  return kept;
}

// A date in one of the three forms servers write, from fuzzed fields, and the moment it names
// by timegm: nullopt when the fields name no moment (day 31 of June, hour 24, a year before
// 1601), which timegm reveals by normalizing them into other fields.
struct Dated {
  Text text;
  std::optional<int64_t> seconds;
};

Dated DateFrom(const unsigned char* b) {
  static const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int form = b[0] % 3;
  const int day = b[1] % 32;
  const int month = b[2] % 12;
  int year = 1590 + (b[3] * 256 + b[4]) % 8410;  // 1590 to 9999
  const int hour = b[5] % 26;
  const int minute = b[6] % 62;
  const int second = b[7] % 62;
  const char* const weekday = kWeekdays[b[0] / 3 % 7];
  char text[64];
  if (form == 0) {  // Wed, 09 Jun 2021 10:18:14 GMT
    std::snprintf(text, sizeof text, "%.3s, %02d %s %d %02d:%02d:%02d GMT", weekday, day,
                  kMonths[month], year, hour, minute, second);
  } else if (form == 1) {  // Wednesday, 09-Jun-21 10:18:14 GMT: two digits, 70 to 99 the 1900s
    const int twoDigits = year % 100;
    year = twoDigits >= 70 ? 1900 + twoDigits : 2000 + twoDigits;
    std::snprintf(text, sizeof text, "%s, %02d-%s-%02d %02d:%02d:%02d GMT", weekday, day,
                  kMonths[month], twoDigits, hour, minute, second);
  } else {  // Wed Jun  9 10:18:14 2021
    std::snprintf(text, sizeof text, "%.3s %s %2d %02d:%02d:%02d %d", weekday, kMonths[month], day,
                  hour, minute, second, year);
  }
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  const std::time_t moment = timegm(&fields);
  std::tm back{};
  const bool same = gmtime_r(&moment, &back) != nullptr && back.tm_year == year - 1900 &&
                    back.tm_mon == month && back.tm_mday == day && back.tm_hour == hour &&
                    back.tm_min == minute && back.tm_sec == second;
  Dated dated{text, std::nullopt};
  if (same && year >= 1601) dated.seconds = static_cast<int64_t>(moment);
  return dated;
}

constexpr __int128 kNever = (static_cast<__int128>(1) << 100);

class Model {
 public:
  std::vector<ModelCookie> cookies;
  uint64_t stored = 0;

  // line carries no Expires but the one date describes, if any, at its end.
  void Store(const Text& host, const Text& requestPath, const Text& line,
             const std::optional<Dated>& date, int64_t now, bool secureChannel) {
    const std::vector<Text> parts = Parts(line);
    const size_t equals = parts[0].find('=');
    if (equals == Text::npos) return;
    ModelCookie c{Lower(host), Trimmed(std::string_view(parts[0]).substr(0, equals)),
                  Trimmed(std::string_view(parts[0]).substr(equals + 1)), Folder(requestPath)};
    if (c.name.empty() || Control(c.name) || Control(c.value) ||
        c.name.size() + c.value.size() > 4096) {
      return;
    }
    std::optional<__int128> maxAge, expires;
    for (size_t i = 1; i < parts.size(); ++i) {
      const size_t is = parts[i].find('=');
      const Text key = KeyOf(parts[i]);
      const Text value =
          is == Text::npos ? Text() : Trimmed(std::string_view(parts[i]).substr(is + 1));
      if (value.size() > 1024) continue;
      if (key == "path") {
        c.path = !value.empty() && value[0] == '/' ? value : Folder(requestPath);
      } else if (key == "secure") {
        c.secure = true;
      } else if (key == "max-age") {
        const bool minus = !value.empty() && value[0] == '-';
        const Text digits = minus ? value.substr(1) : value;
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                           [](char d) { return d >= '0' && d <= '9'; })) {
          continue;
        }
        __int128 n = 0;
        for (const char d : digits) n = std::min<__int128>(n * 10 + (d - '0'), kNever);
        maxAge = (minus || n == 0) ? std::numeric_limits<int64_t>::min() : now + n;
      } else if (key == "expires" && date && date->seconds) {
        expires = *date->seconds;
      }
    }
    c.expires = maxAge ? *maxAge : expires ? *expires : kNever;
    if (c.expires >= kEnd) c.expires = kNever;  // the end of time is never
    if (c.secure && !secureChannel) return;

    for (auto it = cookies.begin(); it != cookies.end(); ++it) {
      if (it->host == c.host && it->name == c.name) {
        if (c.expires <= now) {
          if (it->path == c.path) cookies.erase(it);
        } else {
          c.created = it->created;
          c.lastStored = stored++;
          *it = c;
        }
        return;
      }
    }
    if (c.expires <= now) return;
    std::erase_if(cookies, [now](const ModelCookie& k) { return k.expires <= now; });
    auto count = [&](bool ofHost) {
      return std::count_if(cookies.begin(), cookies.end(),
                           [&](const ModelCookie& k) { return !ofHost || k.host == c.host; });
    };
    auto dropStalest = [&](bool ofHost) {
      auto stalest = cookies.end();
      for (auto it = cookies.begin(); it != cookies.end(); ++it) {
        if ((!ofHost || it->host == c.host) &&
            (stalest == cookies.end() || it->lastStored < stalest->lastStored)) {
          stalest = it;
        }
      }
      cookies.erase(stalest);
    };
    while (count(true) >= 50) dropStalest(true);
    while (count(false) >= 3000) dropStalest(false);
    c.created = c.lastStored = stored++;
    cookies.push_back(c);
  }

  Text Line(const Text& host, const Text& requestPath, int64_t now, bool secure) const {
    const Text lowerHost = Lower(host);
    const Text path = requestPath.substr(0, requestPath.find('?'));
    std::vector<const ModelCookie*> sent;
    for (const ModelCookie& c : cookies) {
      const bool pathMatches =
          path == c.path ||
          (path.starts_with(c.path) && (c.path.back() == '/' || path[c.path.size()] == '/'));
      if (c.host == lowerHost && c.expires > now && (secure || !c.secure) && pathMatches) {
        sent.push_back(&c);
      }
    }
    std::stable_sort(sent.begin(), sent.end(), [](const ModelCookie* a, const ModelCookie* b) {
      return a->path.size() != b->path.size() ? a->path.size() > b->path.size()
                                              : a->created < b->created;
    });
    Text line;
    for (const ModelCookie* c : sent) {
      if (!line.empty()) line.append("; ");
      line.append(c->name).append("=").append(c->value);
    }
    return line;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<Text> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(static_cast<char>(data[i]));
    }
  }
  web::CookieStore store;
  Model model;
  int64_t now = kStart;
  for (const Text& piece : pieces) {
    if (piece.empty()) continue;
    const auto op = static_cast<unsigned char>(piece[0]);
    const bool secure = (op & kSecureBit) != 0;
    const Text& named = kHosts[((op >> 2) & 3) % 3];
    const Text host = (op & kCapitalsBit) != 0 ? Upper(named) : named;
    const Text& path = kPaths[(op >> 4) & 3];
    Text rest = piece.substr(1);
    switch (op % 4) {
      case 0:
      case 1: {
        std::optional<Dated> date;
        if (op % 4 == 1) {
          unsigned char fields[kDateBytes] = {};
          std::copy_n(rest.begin(), std::min(rest.size(), kDateBytes), fields);
          rest.erase(0, std::min(rest.size(), kDateBytes));
          date = DateFrom(fields);
        }
        Text line = WithoutExpires(rest);
        if (date) line.append("; Expires=").append(date->text);
        store.Store(host, path, line, now, secure);
        model.Store(host, path, line, date, now, secure);
        break;
      }
      case 2:
        break;  // the request is checked below, as after every step
      case 3: {
        const int64_t step = kSteps[(op >> 2) & 7];
        now = step > kEnd - now ? kEnd : now + step;
        break;
      }
    }
    const Text got = store.CookieLine(host, path, now, secure);
    const Text expected = model.Line(host, path, now, secure);
    FUZZ_CHECK(got == expected, "request of " + host + " " + path + (secure ? " (https)" : "") +
                                    " at " + std::to_string(now) + " carries " + fuzz::Shown(got) +
                                    ", expected " + fuzz::Shown(expected) + " after " +
                                    fuzz::Shown(piece));
    FUZZ_CHECK(store.Size() <= web::CookieStore::kMaxCookies,
               "store of " + std::to_string(store.Size()));
  }
  return 0;
}
