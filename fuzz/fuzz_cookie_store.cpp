// The cookie store over arbitrary sequences of Set-Cookie lines, requests and the passing of
// time, for three hosts and a few request paths.
//
// The input is pieces between zero bytes. A piece's first byte b says what happens; the rest is
// the Set-Cookie value of a store:
//   b % 4 == 0 or 1  store the rest for host ((b >> 2) & 3) % 3 from path (b >> 4) & 3
//   b % 4 == 2       a request of that host for that path
//   b % 4 == 3       time passes by step (b >> 2) & 7 (up to the end of time)
// After every step, and for every request, the Cookie line must be what a plain model of the
// store says: one cookie per host and name, the latest store of it, alive while its Max-Age (or
// else Expires) says so, counted in 128 bits here, path-matched, longer paths first then the
// order of first storing, at most 50 per host and 3000 in all, the oldest going first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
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

struct ModelCookie {
  Text host, name, value, path;
  __int128 expires = 0;  // never: beyond any int64_t
  bool secure = false;
  uint64_t created = 0;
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

constexpr __int128 kNever = (static_cast<__int128>(1) << 100);

class Model {
 public:
  std::vector<ModelCookie> cookies;
  uint64_t stored = 0;

  void Store(const Text& host, const Text& requestPath, const Text& line, int64_t now) {
    std::vector<Text> parts;
    size_t begin = 0;
    for (;;) {
      const size_t semicolon = line.find(';', begin);
      parts.push_back(line.substr(begin, semicolon == Text::npos ? Text::npos : semicolon - begin));
      if (semicolon == Text::npos) break;
      begin = semicolon + 1;
    }
    const size_t equals = parts[0].find('=');
    if (equals == Text::npos) return;
    ModelCookie c{host, Trimmed(std::string_view(parts[0]).substr(0, equals)),
                  Trimmed(std::string_view(parts[0]).substr(equals + 1)), Folder(requestPath)};
    if (c.name.empty() || Control(c.name) || Control(c.value) ||
        c.name.size() + c.value.size() > 4096) {
      return;
    }
    std::optional<__int128> maxAge, expires;
    for (size_t i = 1; i < parts.size(); ++i) {
      const size_t is = parts[i].find('=');
      const Text key = Lower(Trimmed(std::string_view(parts[i]).substr(0, is)));
      const Text value =
          is == Text::npos ? Text() : Trimmed(std::string_view(parts[i]).substr(is + 1));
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
      } else if (key == "expires") {
        int64_t when = 0;
        if (web::ParseCookieDate(value, when)) expires = when;
      }
    }
    c.expires = maxAge ? *maxAge : expires ? *expires : kNever;
    if (c.expires >= kEnd) c.expires = kNever;  // the end of time is never

    for (auto it = cookies.begin(); it != cookies.end(); ++it) {
      if (it->host == c.host && it->name == c.name) {
        c.created = it->created;
        if (c.expires <= now) {
          cookies.erase(it);
        } else {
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
    auto dropOldest = [&](bool ofHost) {
      auto oldest = cookies.end();
      for (auto it = cookies.begin(); it != cookies.end(); ++it) {
        if ((!ofHost || it->host == c.host) &&
            (oldest == cookies.end() || it->created < oldest->created)) {
          oldest = it;
        }
      }
      cookies.erase(oldest);
    };
    while (count(true) >= 50) dropOldest(true);
    while (count(false) >= 3000) dropOldest(false);
    c.created = stored++;
    cookies.push_back(c);
  }

  Text Line(const Text& host, const Text& requestPath, int64_t now) const {
    Text path = requestPath.substr(0, requestPath.find('?'));
    std::vector<const ModelCookie*> sent;
    for (const ModelCookie& c : cookies) {
      const bool pathMatches =
          path == c.path ||
          (path.starts_with(c.path) && (c.path.back() == '/' || path[c.path.size()] == '/'));
      if (c.host == host && c.expires > now && !c.secure && pathMatches) sent.push_back(&c);
    }
    std::stable_sort(sent.begin(), sent.end(), [](const ModelCookie* a, const ModelCookie* b) {
      return a->path.size() != b->path.size() ? a->path.size() > b->path.size()
                                              : a->created < b->created;
    });
    Text line;
    for (const ModelCookie* c : sent) line += (line.empty() ? "" : "; ") + c->name + "=" + c->value;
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
    const Text& host = kHosts[((op >> 2) & 3) % 3];
    const Text& path = kPaths[(op >> 4) & 3];
    switch (op % 4) {
      case 0:
      case 1:
        store.Store(host, path, piece.substr(1), now);
        model.Store(host, path, piece.substr(1), now);
        break;
      case 2:
        break;  // the request is checked below, as after every step
      case 3: {
        const int64_t step = kSteps[(op >> 2) & 7];
        now = step > kEnd - now ? kEnd : now + step;
        break;
      }
    }
    const Text got = store.CookieLine(host, path, now);
    const Text expected = model.Line(host, path, now);
    FUZZ_CHECK(got == expected, "request of " + host + " " + path + " at " + std::to_string(now) +
                                    " carries " + fuzz::Shown(got) + ", expected " +
                                    fuzz::Shown(expected) + " after " + fuzz::Shown(piece));
    FUZZ_CHECK(store.Size() <= web::CookieStore::kMaxCookies,
               "store of " + std::to_string(store.Size()));
  }
  return 0;
}
