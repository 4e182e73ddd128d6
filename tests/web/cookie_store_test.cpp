// The cookie store: which cookie a request carries after which Set-Cookie lines, the expiry
// arithmetic at its edges, the cookie dates, and a store that changes one cookie only.
#include "web/cookie_store.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

namespace web {
namespace {

using text::Text;

// 2021-06-09 10:18:14 UTC.
constexpr int64_t kNow = 1623233894;

// One Set-Cookie line as an answer from host brought it to a request for requestPath. overHttps
// tells the store whether the answer came over https, which decides whether a Secure attribute is
// kept.
struct Stored {
  Text host;
  Text requestPath;
  Text setCookie;
  bool overHttps = false;
};

// One row of the table. Fields are aggregate-initialised in this order, so a row may omit
// secureRequest and now only from the end. A row that sets now must therefore also spell out
// secureRequest.
struct StoreCase {
  const char* what;
  std::vector<Stored> stored;
  Text host;
  Text path;
  Text cookieLine;  // what the request carries at now
  bool secureRequest = false;
  // The clock for every Store call and for the CookieLine query alike. Max-Age and Expires are
  // therefore measured against the same instant the request is made; the clock-failure row sets it
  // to -1.
  int64_t now = kNow;  // of every store and of the request
};

class CookieStoreCases : public ::testing::TestWithParam<StoreCase> {};

// Each case builds a fresh store, feeds it the Set-Cookie lines in table order with the case's
// clock, then asks once for the Cookie line. So replacement, removal and ordering are judged only
// by the final line a request would carry.
TEST_P(CookieStoreCases, RequestCarries) {
  const StoreCase& c = GetParam();
  CookieStore store;
  for (const Stored& s : c.stored) {
    store.Store(s.host, s.requestPath, s.setCookie, c.now, s.overHttps);
  }
  EXPECT_EQ(store.CookieLine(c.host, c.path, c.now, c.secureRequest), c.cookieLine);
}

// kSession carries Path=/ so it reaches every request path on kHost, which keeps the expiry rows
// free of path effects.
const Text kHost = "127.0.0.1";
const Text kSession = "JSESSIONID=abc; Path=/";

// Rows group by rule. The Max-Age and Expires rows whose attribute cannot be read, overflows or is
// far off must still yield the cookie. Only a zero or negative Max-Age, or a past Expires, ends
// the cookie stored just before. A Max-Age present anywhere decides over Expires in both
// directions.
const StoreCase kStoreCases[] = {
    StoreCase{"plain", {{kHost, "/login", kSession}}, kHost, "/grades?x=1", "JSESSIONID=abc"},
    // The login cookie is not lost to a Max-Age beyond 64 bits, nor to any unreadable one.
    StoreCase{"huge max-age",
              {{kHost, "/", kSession + "; Max-Age=99999999999999999999"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"max-age at the largest time",
              {{kHost, "/", kSession + "; Max-Age=9223372036854775807"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    // std::time says -1 when the clock cannot be read.
    StoreCase{"max-age huge when the clock failed",
              {{kHost, "/", kSession + "; Max-Age=9223372036854775807"}},
              kHost,
              "/",
              "JSESSIONID=abc",
              false,
              -1},
    StoreCase{"max-age not a number",
              {{kHost, "/", kSession + "; Max-Age=soon"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"max-age with a plus",
              {{kHost, "/", kSession + "; Max-Age=+5"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{
        "max-age empty", {{kHost, "/", kSession + "; Max-Age="}}, kHost, "/", "JSESSIONID=abc"},
    StoreCase{"max-age a lone minus",
              {{kHost, "/", kSession + "; Max-Age=-"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"expires malformed",
              {{kHost, "/", kSession + "; Expires=tomorrow"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"expires far future",
              {{kHost, "/", kSession + "; Expires=Fri, 31 Dec 9999 23:59:59 GMT"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"expires year beyond four digits is no date",
              {{kHost, "/", kSession + "; Expires=Fri, 31 Dec 99999 23:59:59 GMT"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"max-age wins over a past expires",
              {{kHost, "/", kSession + "; Expires=Thu, 01 Jan 1970 00:00:01 GMT; Max-Age=60"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    // Cookies the server ends.
    StoreCase{"max-age zero",
              {{kHost, "/", kSession}, {kHost, "/", kSession + "; Max-Age=0"}},
              kHost,
              "/",
              ""},
    StoreCase{"max-age negative huge",
              {{kHost, "/", kSession}, {kHost, "/", kSession + "; Max-Age=-99999999999999999999"}},
              kHost,
              "/",
              ""},
    StoreCase{"expires past",
              {{kHost, "/", kSession},
               {kHost, "/", kSession + "; Expires=Thu, 01 Jan 1970 00:00:01 GMT"}},
              kHost,
              "/",
              ""},
    StoreCase{"max-age zero wins over a future expires",
              {{kHost, "/", kSession},
               {kHost, "/", kSession + "; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Max-Age=0"}},
              kHost,
              "/",
              ""},
    // Storing changes the cookie of that host and name only.
    StoreCase{
        "replaced in place",
        {{kHost, "/", "a=1; Path=/"}, {kHost, "/", "b=2; Path=/"}, {kHost, "/", "a=3; Path=/"}},
        kHost,
        "/",
        "a=3; b=2"},
    StoreCase{"one name once, whatever the path",
              {{kHost, "/sub/login", "sid=1"}, {kHost, "/", "sid=2"}},
              kHost,
              "/sub/x",
              "sid=2"},
    // One answer may set the login cookie for "/" and end the name for another path.
    StoreCase{
        "ending another path's cookie keeps the held one",
        {{kHost, "/", "JSESSIONID=new; Path=/"}, {kHost, "/", "JSESSIONID=; Path=/app; Max-Age=0"}},
        kHost,
        "/grades",
        "JSESSIONID=new"},
    StoreCase{"ending the held cookie's own path removes it",
              {{kHost, "/app/login", "sid=1"}, {kHost, "/", "sid=; Path=/app; Max-Age=0"}},
              kHost,
              "/app/x",
              ""},
    StoreCase{"removal leaves the others",
              {{kHost, "/", "a=1"}, {kHost, "/", "b=2"}, {kHost, "/", "a=; Max-Age=0"}},
              kHost,
              "/",
              "b=2"},
    StoreCase{"another host's cookie stays there",
              {{kHost, "/", kSession}, {"localhost", "/", "JSESSIONID=other"}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"no cookie for another host", {{kHost, "/", kSession}}, "localhost", "/", ""},
    StoreCase{"a domain attribute widens nothing",
              {{"www.example.edu", "/", "a=1; Domain=example.edu"}},
              "jwc.example.edu",
              "/",
              ""},
    StoreCase{"host letter case", {{"JWC.Example.edu", "/", "a=1"}}, "jwc.example.EDU", "/", "a=1"},
    // Paths: the folder of the request by default, the attribute when it is absolute.
    StoreCase{
        "default path is the folder", {{kHost, "/sub/login", "a=1"}}, kHost, "/elsewhere", ""},
    StoreCase{"default path reaches its folder",
              {{kHost, "/sub/login", "a=1"}},
              kHost,
              "/sub/page",
              "a=1"},
    StoreCase{
        "path prefix must end at a slash", {{kHost, "/", "a=1; Path=/sub"}}, kHost, "/subway", ""},
    StoreCase{"relative path attribute is the default",
              {{kHost, "/x/y", "a=1; Path=sub"}},
              kHost,
              "/x/z",
              "a=1"},
    StoreCase{
        "longer paths first, then the order of storing",
        {{kHost, "/", "b=1; Path=/"}, {kHost, "/", "c=2; Path=/a/b"}, {kHost, "/", "a=3; Path=/"}},
        kHost,
        "/a/b/c",
        "c=2; b=1; a=3"},
    // Lines that are no cookie.
    StoreCase{"no equals sign", {{kHost, "/", "flag; Path=/"}}, kHost, "/", ""},
    StoreCase{"empty name", {{kHost, "/", "=v"}}, kHost, "/", ""},
    StoreCase{"control byte", {{kHost, "/", "a=b\tc"}}, kHost, "/", ""},
    StoreCase{"too long", {{kHost, "/", "a=" + std::string(4100, 'v')}}, kHost, "/", ""},
    StoreCase{"too long leaves the old one",
              {{kHost, "/", "a=1"}, {kHost, "/", "a=" + std::string(4100, 'v')}},
              kHost,
              "/",
              "a=1"},
    StoreCase{"an attribute beyond 1024 bytes is ignored",
              {{kHost, "/", Text(kSession).append("; Path=/").append(1100, 'x')}},
              kHost,
              "/",
              "JSESSIONID=abc"},
    StoreCase{"an attribute of 1024 bytes counts",
              {{kHost, "/", Text(kSession).append("; Path=/").append(1023, 'x')}},
              kHost,
              "/",
              ""},
    StoreCase{"value with equals signs and spaces",
              {{kHost, "/", " a = b=c ; Path=/"}},
              kHost,
              "/",
              "a=b=c"},
    // Secure cookies: set over https only, sent over https only.
    StoreCase{"secure goes with secure requests only",
              {{kHost, "/", "a=1; Secure", true}},
              kHost,
              "/",
              ""},
    StoreCase{"secure set over https goes back over https",
              {{kHost, "/", "a=1; Secure", true}},
              kHost,
              "/",
              "a=1",
              true},
    StoreCase{"secure over http is ignored",
              {{kHost, "/", "sid=x; Path=/"}, {kHost, "/", "sid=x; Path=/; Secure"}},
              kHost,
              "/",
              "sid=x"},
    StoreCase{"secure over http is ignored for https requests too",
              {{kHost, "/", "a=1; Secure"}},
              kHost,
              "/",
              "",
              true},
};

// gtest accepts only letters, digits and underscores in a parameter name, so every other byte of
// what becomes '_' ("huge max-age" turns into "huge_max_age"). The what strings must stay distinct
// after this mapping, or instantiation fails on duplicate names.
INSTANTIATE_TEST_SUITE_P(Cookies, CookieStoreCases, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.what))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// Max-Age=60 stored at kNow is still sent at kNow+59 but not at kNow+60, so the expiry instant
// itself already counts as past. The Expires date is kNow+3600 and drops at exactly that second. A
// cookie without either attribute is sent at any time.
TEST(CookieStore, ExpiryComesWithTime) {
  CookieStore store;
  store.Store("h", "/", "short=1; Max-Age=60", kNow);
  store.Store("h", "/", "dated=2; Expires=Wed, 09 Jun 2021 11:18:14 GMT", kNow);
  store.Store("h", "/", "session=3", kNow);
  EXPECT_EQ(store.CookieLine("h", "/", kNow + 59), "short=1; dated=2; session=3");
  EXPECT_EQ(store.CookieLine("h", "/", kNow + 60), "dated=2; session=3");
  EXPECT_EQ(store.CookieLine("h", "/", kNow + 3600), "session=3");
  EXPECT_EQ(store.CookieLine("h", "/", std::numeric_limits<int64_t>::max() - 1), "session=3");
  // Near the end of time the sum stops there instead of wrapping into the past.
  store.Store("h", "/", "late=4; Max-Age=100", std::numeric_limits<int64_t>::max() - 10);
  EXPECT_EQ(store.CookieLine("h", "/", std::numeric_limits<int64_t>::max() - 1),
            "session=3; late=4");
  // The same late cookie, asked for at kNow over https, is also sent: a clamped expiry far in the
  // future does not hide it at earlier times.
  EXPECT_EQ(store.CookieLine("h", "/", kNow, true), "session=3; late=4");
}

// Each round stores one new cN cookie and then stores JSESSIONID again, so JSESSIONID is always
// the most recently stored. That leaves kMaxPerHost+6 distinct names in all, of which the six
// stalest, c0 through c5, must go.
TEST(CookieStore, HoldsABoundedNumberDroppingTheStalestFirst) {
  CookieStore store;
  // The login cookie comes first and every answer sets it again, among many others.
  store.Store("h", "/", "JSESSIONID=x", kNow);
  for (size_t i = 0; i < CookieStore::kMaxPerHost + 5; ++i) {
    // Appended, not "c" + std::to_string(i): GCC 12 at -O3 warns falsely (-Wrestrict) there.
    store.Store("h", "/", Text("c").append(std::to_string(i)).append("=1"), kNow);
    store.Store("h", "/", "JSESSIONID=x", kNow);
  }
  EXPECT_EQ(store.Size(), CookieStore::kMaxPerHost);
  // The refreshed login cookie stays, in its first place; the least recently stored went.
  const Text line = store.CookieLine("h", "/", kNow);
  // Re-storing JSESSIONID replaces it in place, so among equal paths it keeps its first position
  // in the line. It does not move behind the cN cookies stored later.
  EXPECT_TRUE(line.starts_with("JSESSIONID=x; c6=1; ")) << line;
  EXPECT_EQ(line.find("c5="), Text::npos) << line;
  // The last name stored is c(kMaxPerHost+4), so this expectation holds only while kMaxPerHost is
  // 50.
  EXPECT_TRUE(line.ends_with("c54=1")) << line;
}

// Dates in three layouts (comma with a four-digit year, dashes with a two-digit year, and asctime
// order) must all read as kNow. The range runs from 1601 to 9999, with leap days checked and
// hours, minutes and days range-checked. A date missing its time or its month is rejected.
TEST(CookieStore, DatesAsTheWebWritesThem) {
  const struct {
    Text date;
    // Real results can be -1 only for a date one second before 1970; no row uses that, so -1 is
    // free to mean rejection.
    int64_t seconds;  // -1: not a date
  } cases[] = {
      {"Wed, 09 Jun 2021 10:18:14 GMT", kNow},
      {"Wednesday, 09-Jun-21 10:18:14 GMT", kNow},
      {"Wed Jun  9 10:18:14 2021", kNow},
      {"9 jun 2021 10:18:14", kNow},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Sat, 01 Jan 1601 00:00:00 GMT", -11644473600},
      {"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
      {"Tue, 29 Feb 2000 00:00:00 GMT", 951782400},
      {"Wed, 09 Jun 69 10:18:14 GMT", 3137998694},  // 2069
      {"Mon, 29 Feb 2021 00:00:00 GMT", -1},        // no such day
      {"Wed, 09 Jun 1600 10:18:14 GMT", -1},
      {"Wed, 09 Jun 2021 24:00:00 GMT", -1},
      {"Wed, 09 Jun 2021 10:60:00 GMT", -1},
      {"Wed, 32 Jun 2021 10:18:14 GMT", -1},
      {"Wed, 09 Jun 2021", -1},
      {"09 2021 10:18:14", -1},
      {"", -1},
      {"tomorrow", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // seconds starts at -1, but on rejection only the returned bool is checked, not what
    // ParseCookieDate left in seconds.
    int64_t seconds = -1;
    const bool parsed = ParseCookieDate(c.date, seconds);
    EXPECT_EQ(parsed, c.seconds != -1);
    if (parsed) {
      EXPECT_EQ(seconds, c.seconds);
    }
  }
}

// DefaultCookiePath cuts the query off before looking for the last slash, so "/a/b/c?x=/y" yields
// "/a/b". A path with no slash after the first byte, an empty one, or a relative one all fall back
// to "/".
TEST(CookieStore, PathRules) {
  EXPECT_EQ(DefaultCookiePath("/a/b/c?x=/y"), "/a/b");
  EXPECT_EQ(DefaultCookiePath("/a"), "/");
  EXPECT_EQ(DefaultCookiePath(""), "/");
  EXPECT_EQ(DefaultCookiePath("x/y"), "/");
  // CookiePathMatches takes the cookie's path first and the request path second. A prefix counts
  // only when it ends at a slash, either its own last byte or the next byte of the request path.
  // So "/a" reaches "/a/b" but not "/ab".
  EXPECT_TRUE(CookiePathMatches("/", "/anything"));
  EXPECT_TRUE(CookiePathMatches("/a", "/a"));
  EXPECT_TRUE(CookiePathMatches("/a", "/a/b"));
  EXPECT_TRUE(CookiePathMatches("/a/", "/a/b"));
  EXPECT_FALSE(CookiePathMatches("/a", "/ab"));
  EXPECT_FALSE(CookiePathMatches("/a/b", "/a"));
}

}  // namespace
}  // namespace web
