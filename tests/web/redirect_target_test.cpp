// Where a Location leads: one table of references resolved against the request that got them,
// as RFC 3986 resolves them, with the places a redirect may not go.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "web/exchange_rules.h"

namespace web {
namespace {

const UrlParts kLogin{false, "jw.example.edu", 80, "/dir/sub/login.do?zjh=1"};
const UrlParts kSecureLogin{true, "jw.example.edu", 443, "/dir/login.do"};

TEST(RedirectTarget, ResolvesEveryKindOfReference) {
  const struct {
    const char* location;
    const char* url;  // where it leads from kLogin; nullptr: nowhere
  } cases[] = {
      // Absolute, with and without port; the scheme and host in any letter case.
      {"http://other.example/x?y=1", "http://other.example:80/x?y=1"},
      {"HTTP://Other.Example:8080", "http://other.example:8080/"},
      {"https://jw.example.edu/secure", "https://jw.example.edu:443/secure"},
      {"http://[::1]:8080/", "http://[::1]:8080/"},
      {"http://[::FFFF:127.0.0.1]/v", "http://[::ffff:127.0.0.1]:80/v"},
      {"http://h:/x", "http://h:80/x"},
      // Without scheme: the request's own.
      {"//cdn.example:81/a", "http://cdn.example:81/a"},
      // An absolute path, a query alone, a relative path, dot segments.
      {"/main.do", "http://jw.example.edu:80/main.do"},
      {"?page=2", "http://jw.example.edu:80/dir/sub/login.do?page=2"},
      {"next.do", "http://jw.example.edu:80/dir/sub/next.do"},
      {"../a/./b.do?c", "http://jw.example.edu:80/dir/a/b.do?c"},
      {"../../../../up", "http://jw.example.edu:80/up"},
      {"/a/b/../../..", "http://jw.example.edu:80/"},
      {".", "http://jw.example.edu:80/dir/sub/"},
      {"./", "http://jw.example.edu:80/dir/sub/"},
      {"..", "http://jw.example.edu:80/dir/"},
      {"http://h/a/./b/../c", "http://h:80/a/c"},
      // The fragment never goes to the server; an empty reference is the request itself.
      {"/main.do#top", "http://jw.example.edu:80/main.do"},
      {"#top", "http://jw.example.edu:80/dir/sub/login.do?zjh=1"},
      {"", "http://jw.example.edu:80/dir/sub/login.do?zjh=1"},
      {"  /spaced  ", "http://jw.example.edu:80/spaced"},
      // GBK and "%" stay as they stand; the client writes the request line.
      {"/成绩?名=%41", "http://jw.example.edu:80/成绩?名=%41"},
      // Nowhere the program goes.
      {"ftp://jw.example.edu/x", nullptr},
      {"about:blank", nullptr},
      {"javascript:alert(1)", nullptr},
      {"http:/x", nullptr},
      {"http:///x", nullptr},
      {"http://user:pw@h/x", nullptr},
      {"http://h:0/", nullptr},
      {"http://h:65536/", nullptr},
      {"http://h:8a/", nullptr},
      {"http://a b/", nullptr},
      {"http://[::1/", nullptr},
      {"http://[g::1]/", nullptr},
      {"/a\r\nSet-Cookie: x=1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    const std::optional<UrlParts> to = RedirectTarget(kLogin, c.location);
    if (c.url == nullptr) {
      EXPECT_FALSE(to.has_value()) << to->Url();
    } else {
      ASSERT_TRUE(to.has_value());
      EXPECT_EQ(to->Url(), c.url);
    }
  }
}

TEST(RedirectTarget, HttpsNeverLeadsBackToPlainHttp) {
  EXPECT_EQ(RedirectTarget(kSecureLogin, "/main.do")->Url(), "https://jw.example.edu:443/main.do");
  EXPECT_EQ(RedirectTarget(kSecureLogin, "//jw.example.edu:8443/")->Url(),
            "https://jw.example.edu:8443/");
  EXPECT_FALSE(RedirectTarget(kSecureLogin, "http://jw.example.edu/main.do").has_value());
  // The reference alone would lead there.
  EXPECT_EQ(ResolveReference(kSecureLogin, "http://jw.example.edu/")->Url(),
            "http://jw.example.edu:80/");
}

TEST(RedirectTarget, TheSameServerIsTheSameSchemeHostAndPort) {
  const UrlParts here{false, "h", 80, "/a"};
  EXPECT_TRUE(here.SameServer({false, "h", 80, "/other?x"}));
  EXPECT_FALSE(here.SameServer({true, "h", 80, "/a"}));
  EXPECT_FALSE(here.SameServer({false, "h", 8080, "/a"}));
  EXPECT_FALSE(here.SameServer({false, "g", 80, "/a"}));
  EXPECT_EQ(UrlParts({false, "h", 80, "/a/b?c=d/e"}).PathWithoutQuery(), "/a/b");
}

}  // namespace
}  // namespace web
