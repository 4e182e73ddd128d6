/*
 * Converts between the program's GBK bytes and UTF-16 through code page 936, calling each Win32
 * conversion function twice: once to measure, once to fill a buffer of that size.
 */
#include "ui/win32/gbk.h"

#include <windows.h>

namespace ui {

namespace {
constexpr UINT kGbk = 936;
}

std::wstring GbkToWide(const text::Text& gbk) {
  if (gbk.empty()) return {};
  const int length = static_cast<int>(gbk.size());
  // A null output buffer makes the call return the needed count of UTF-16 units; zero or less
  // means failure, and an empty string comes back.
  const int units = MultiByteToWideChar(kGbk, 0, gbk.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(kGbk, 0, gbk.data(), length, wide.data(), units);
  return wide;
}

text::Text WideToGbk(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  // The "?" default character stands in for each character code page 936 lacks.
  const int bytes = WideCharToMultiByte(kGbk, 0, wide.data(), length, nullptr, 0, "?", nullptr);
  if (bytes <= 0) return {};
  std::string gbk(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(kGbk, 0, wide.data(), length, gbk.data(), bytes, "?", nullptr);
  // A Text holds no zero byte: U+0000 goes the way of every other character GBK lacks.
  for (char& c : gbk) {
    if (c == '\0') c = '?';
  }
  return gbk;
}

}  // namespace ui
