// Writes the seed corpora of the fuzz targets, one folder per target, from the fixture pages of
// the tests: fuzz_make_seeds <folder>. The seeds are kept in the repository; run this again when
// the fixtures or the targets' input layout change.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/grade_fixtures.h"

namespace {

using text::Text;

// The output folder, set once by main before any seed writer runs; every Write joins its target
// folder onto it, so a writer called while it is still empty would write relative to the working
// directory.
std::filesystem::path root;

// Creates the target folder and any missing parents on demand, then replaces the file whole: trunc
// drops the tail of a longer older seed, and binary keeps zero bytes and CR LF as given. Nothing
// ever deletes a seed, so a renamed or dropped seed stays on disk until removed by hand.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = root / target;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Texts separated by zero bytes, as the targets cut their input.
std::string Pieces(const std::vector<Text>& texts) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A separator goes between pieces, never after the last: {"a", "b"} gives "a\0b", one text
    // gives no zero byte, and no texts give the empty string. push_back is needed because
    // appending the literal "\0" would add nothing.
    if (i > 0) joined.push_back('\0');
    joined += texts[i];
  }
  return joined;
}

std::string Doubles(const std::vector<double>& values) {
  std::string bytes;
  for (const double v : values) {
    // Each value goes in as its 8 raw bytes in the machine's byte order, so NaN payloads and -0.0
    // survive exactly; 0.25 is the bits 0x3FD0000000000000.
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    bytes.append(reinterpret_cast<const char*>(&bits), sizeof bits);
  }
  return bytes;
}

void GradePageSeeds() {
  const Text entry = support::PlanEntryPage({"lnjhqkAction.do?oper=lnjhqk&lnjhdm=2011"});
  const Text plan = support::PlanPage({
      {"军事理论", "2", "92"},
      {"心理健康教育", "1", ""},
      {"大学体育(一)", "1", "0"},
  });
  const Text page = support::GradePage(std::vector<support::FixtureCourse>{
      {"高等数学(上)", "5", "必修", "88"},
      {"军事理论", "2", "必修", "优秀"},
      {"形势与政策(一)", "2", "必修", "85"},
      {"心理健康教育", "1", "选修", "良好"},
      {"大学体育(一)", "1", "必修", "及格"},
      {"创新创业基础", "1", "选修", "合格"},
      {"数据结构", "4.5", "必修", "86.5"},
  });
  // The plan gives 军事理论 the number 92, 心理健康教育 an empty cell and 大学体育(一) a 0 cell, while 创新创业基础 is
  // missing from it, so the zero-score lookup meets a found number, no number and an absent course
  // in one seed.
  Write("fuzz_grade_page", "courses_with_words", Pieces({page, entry, plan}));
  Write("fuzz_grade_page", "numbers_only",
        Pieces({support::GradePage(std::vector<support::FixtureCourse>{
            {"线性代数", "3", "必修", "92"}, {"电影欣赏", "1.5", "公选", "99"}})}));

  // Rows the parser must survive: too few lines, an unclosed tag, entities and spaces in the
  // name, an upper-case cell tag, and a marker without "</tr>" at the end.
  std::vector<Text> oddLines = support::GradeRowLines({"高等 数学&nbsp;", "3", "必修", "优秀"});
  // Indices 10 and 20 need GradeRowLines to return at least 21 lines.
  oddLines[10] = "<TD ALIGN=\"center\">";
  std::vector<Text> unclosed = support::GradeRowLines({"离散数学", "3", "必修", "90"});
  // A "<" with no ">" after it: StripTags drops it and the rest of the row.
  unclosed[20] = "    <p align=\"center\"";
  const Text rows = support::GradeRow(std::vector<Text>{"", "<td>", "only a few lines", "</td>"}) +
                    support::GradeRow(oddLines) + support::GradeRow(unclosed) +
                    support::kFixtureRowMarker + "\r\n<td align=\"center\">\r\n";
  // An entry page with two src attributes: LoadPlanPage searches from the end, so plan.jsp is
  // fetched and first.jsp never is.
  Write("fuzz_grade_page", "odd_rows",
        Pieces({support::GradePage(std::vector<Text>{rows}),
                support::PlanEntryPage({"first.jsp", "plan.jsp"}),
                support::PlanPage({{"高等数学", "3", "75"}})}));
}

// Each seed is name, score line, entry page and plan page, the four pieces fuzz_zero_score cuts
// its input into.
void ZeroScoreSeeds() {
  const Text entry = support::PlanEntryPage({"plan.jsp"});
  const Text plan = support::PlanPage({
      {"军事理论", "2", "92"},
      {"心理健康教育", "1", ""},
      {"社会实践", "2", "0"},
      {"形势与政策(二)", "1", "优秀"},
  });
  // Along the lookup's paths: 92 is found and beats the word 优秀; the empty cell gives no number,
  // so 良好 falls back to 80; the 0 cell falls back to exactly 及格, 60; 合格 is no grading word, so the
  // absent course gets 0.
  Write("fuzz_zero_score", "number_on_plan", Pieces({"军事理论", "优秀", entry, plan}));
  Write("fuzz_zero_score", "empty_cell", Pieces({"心理健康教育", "良好", entry, plan}));
  Write("fuzz_zero_score", "zero_cell", Pieces({"社会实践", "及格", entry, plan}));
  Write("fuzz_zero_score", "word_cell", Pieces({"形势与政策(二)", "中等", entry, plan}));
  Write("fuzz_zero_score", "not_on_plan", Pieces({"创新创业基础", "合格", entry, plan}));
  Write("fuzz_zero_score", "two_frames",
        Pieces({"军事理论", "优", support::PlanEntryPage({"a.jsp", "plan.jsp"}), plan}));
  // Without a src attribute nothing but the entry page is fetched and the page text stays empty;
  // 不及格 neither opens with 优, 良 or 中 nor is exactly 及格, so the score is 0.
  Write("fuzz_zero_score", "no_frame",
        Pieces({"军事理论", "不及格", "<html><body>no frame</body></html>", plan}));
  // The name inside an earlier course's name, then standing whole in its own cell.
  Write("fuzz_zero_score", "name_inside_another",
        Pieces({"数学", "良好", entry,
                support::PlanPage(
                    {{"高等数学", "4", "95"}, {"数学建模", "2", ""}, {"数学", "3", "83"}})}));
}

void ToNumberSeeds() {
  const std::vector<Text> numbers = {"85",
                                     " 85.5",
                                     "８５．５",
                                     "85分",
                                     "优秀",
                                     "-3",
                                     ".5",
                                     "5.",
                                     "1e-007",
                                     "2d2",
                                     "1e",
                                     "0x10",
                                     "+-3",
                                     "- 5",
                                     "\t\r\n 7",
                                     "　12",
                                     "1.7976931348623157e308",
                                     "4.9406564584124654e-324",
                                     "1e999",
                                     "1e-400",
                                     "－２．５Ｅ＋３",
                                     "12345678901234567890123e-3"};
  // Files are named by position from 1, so inserting a number renames every seed after it.
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    Write("fuzz_to_number", "number_" + std::to_string(i + 1), numbers[i]);
  }
}

void NumberToTextSeeds() {
  // The not-a-numbers by their bits: what a compiler folds 0/0 into need not be what the
  // processor makes of it at run time.
  const auto bits = [](uint64_t b) { return std::bit_cast<double>(b); };
  // Eighteen values, 144 bytes; 250.0 / 3 and 49.0 / 15 are rounded doubles, not exact fractions.
  Write("fuzz_number_to_text", "examples",
        Doubles({0, 0.25, 1.625, 3.8, 85.5, 250.0 / 3, 49.0 / 15, 0.0000001, 0.00001, 0.0001,
                 1234567, 123456789012, 10000000000000, 12345678901234, 9.99999999999999, -2.5,
                 472.98681640625, 442609.0 / 8278}));
  // Eleven values, 88 bytes; nextafter(1e13, 0.0) is the largest double below 1e13.
  Write("fuzz_number_to_text", "special",
        Doubles({bits(0xFFF8000000000000), bits(0x7FF8000000000000), bits(0xFFF8000000000001),
                 bits(0x7FF0000000000001), std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity(), -0.0,
                 std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                 std::numeric_limits<double>::max(), std::nextafter(1e13, 0.0)}));
}

// The last, empty URL writes an empty seed file, so the empty input is in the corpus.
void UrlSeeds() {
  const std::vector<Text> urls = {
      "http://127.0.0.1:8936/loginAction.do?zjh=2021000001&mm=secret",
      "http://Jwc.Example.EDU/Grade.do?A=B",
      "HTTP://x/",
      "http://h:/",
      "http://h:8080",
      "http://127.0.0.1:8936//gradeLnAllAction.do",
      "jwc.example.edu:81/a/http://b/",
      "http://教务处.澄溪学院:8080/成绩",
      "",
  };
  for (std::size_t i = 0; i < urls.size(); ++i) {
    Write("fuzz_url", "url_" + std::to_string(i + 1), urls[i]);
  }
}

// The blocks mix header-name case, LF-only line ends, a Set-Cookie after the blank line and a
// header name that merely ends in Set-Cookie.
void CookiePassSeeds() {
  const std::vector<Text> blocks = {
      "HTTP/1.1 200 OK\r\nSet-Cookie: JSESSIONID=A1B2C3; Path=/\r\n"
      "Content-Type: text/html; charset=GBK\r\n\r\n",
      "HTTP/1.1 302 Found\r\nset-cookie: a=b=c; Expires=Wed, 09 Jun 2021 10:18:14 GMT\r\n"
      "SET-COOKIE: flag\r\nX-Set-Cookie: late=1\r\nLocation: /\r\n\r\n",
      "HTTP/1.1 200 OK\nSet-Cookie: =empty\nSet-Cookie: 名字=值\r\n\r\nSet-Cookie: tail=1",
      "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
  };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Write("fuzz_cookie_pass", "headers_" + std::to_string(i + 1), blocks[i]);
  }
}

// Pieces of the cookie store's input: an operation byte, then for a store the Set-Cookie value
// (after the 8 date bytes of a dated store). Bit 0x40 is https, bit 0x80 the host in capitals.
void CookieStoreSeeds() {
  // The flags sit above the operation fields and must not overlap them.
  constexpr int kHttps = 0x40, kCapitals = 0x80;
  const auto op = [](int kind, int host, int path, int flags) {
    // Kind fills bits 0-1, host bits 2-3 and path bits 4-5, so each field must stay below 4:
    // store(2, 2, line, kHttps) is 0 + 8 + 32 + 64 = 104.
    return Text(1, static_cast<char>(kind + 4 * host + 16 * path + flags));
  };
  const auto store = [&](int host, int path, const Text& line, int flags = 0) {
    return op(0, host, path, flags) + line;
  };
  // Form 0 (Wed, 09 Jun 2021 11:18:14 GMT): form and weekday, day, month from 0, the year less
  // 1590 in two bytes, hour, minute, second.
  const auto dated = [&](int host, int path, const Text& line, int flags = 0) {
    const unsigned char date[] = {9, 9, 5, 1, 175, 11, 18, 14};
    return op(1, host, path, flags) + Text(reinterpret_cast<const char*>(date), sizeof date) + line;
  };
  const auto request = [&](int host, int path, int flags = 0) { return op(2, host, path, flags); };
  // A wait's step is spread over the host and path fields: wait(7) is 3 + 4 * 3 + 16 * 1 = 31.
  const auto wait = [&](int step) { return op(3, step & 3, step >> 2, 0); };
  const std::vector<std::vector<Text>> sessions = {
      {store(0, 1, "JSESSIONID=A1B2C3; Path=/"), request(0, 2), request(1, 0)},
      {store(0, 1, "JSESSIONID=A1B2C3; Path=/; Max-Age=99999999999999999999"), wait(7),
       request(0, 0)},
      {store(2, 2, "sid=1"), store(2, 2, "other=2; Path=/sub; Max-Age=60"), wait(3), request(2, 2),
       wait(2), request(2, 3)},
      {dated(0, 0, "a=1"), store(0, 0, "b=2; Max-Age=soon"), wait(3), request(0, 0),
       store(0, 0, "a=; Max-Age=0"), request(0, 0), store(1, 0, "a=3; Domain=localhost"),
       request(1, 0)},
      {dated(0, 0, "x=1; Max-Age=-1"), store(0, 0, "y=2; Secure", kHttps), wait(7),
       request(0, 0, kHttps)},
      {store(2, 0, "JSESSIONID=new; Path=/", kCapitals),
       store(2, 0, "JSESSIONID=; Path=/app; Max-Age=0"),
       store(2, 0, "JSESSIONID=new; Path=/; Secure"), request(2, 0, kCapitals)},
  };
  // Each operation is one piece, so a stored line ends at the zero byte before the next operation
  // byte.
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    Write("fuzz_cookie_store", "session_" + std::to_string(i + 1), Pieces(sessions[i]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count stops with status 2 before any folder is made.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds <seeds folder>\n");
    return 2;
  }
  root = argv[1];
  // The writers share nothing but root, and each writes only its own target folders, so their
  // order does not matter.
  GradePageSeeds();
  ZeroScoreSeeds();
  ToNumberSeeds();
  NumberToTextSeeds();
  UrlSeeds();
  CookiePassSeeds();
  CookieStoreSeeds();
  return 0;
}
