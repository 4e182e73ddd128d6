// Binding a platform library by name at its first use, as both clients do (WinINet's wininet.dll,
// libcurl's libcurl.so.4): each client's library file looks its functions up into a table, made
// once per library and kept for the process. When the library or a function is missing, the
// program cannot go on: it stops (text::StopWithError), naming the library and the function.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace web {

// StopWithError's code for a platform library the program cannot do without.
inline constexpr int kMissingLibraryCode = 53;

// Stops the program: library could not be loaded (loaded false; function is the first one the
// client needs), or it lacks function.
[[noreturn]] void StopForMissingFunction(const char* library, const char* function, bool loaded);

// function from the symbol the library gave for name; none stops the program.
template <typename Function>
void BindFunction(void* symbol, const char* library, const char* name, Function& function) {
  if (symbol == nullptr) StopForMissingFunction(library, name, true);
  function = reinterpret_cast<Function>(symbol);
}

// The table bind fills from library, made at the first call for that library and the same table
// at every later one. For the GUI thread (or whichever one thread makes the clients).
template <typename Functions>
const Functions& BindOnce(const char* library, void (*bind)(const char* library, Functions&)) {
  static std::vector<std::pair<std::string, std::unique_ptr<Functions>>> bound;
  for (const auto& [name, functions] : bound) {
    if (name == library) return *functions;
  }
  auto functions = std::make_unique<Functions>();
  bind(library, *functions);
  bound.emplace_back(library, std::move(functions));
  return *bound.back().second;
}

}  // namespace web
