/*
 * LookUp loads a library and binds each WinINet function the client calls into a WinInetFunctions
 * table; BindWinInetFunctions hands LookUp and the library name to BindOnce and returns the table
 * it gives back.
 */
#include "web/wininet/library.h"

#include "web/bind_by_name.h"

namespace web {

namespace {

void LookUp(const char* library, WinInetFunctions& functions) {
  const HMODULE module = LoadLibraryA(library);
  // A library that will not load is reported under InternetOpenA, the first function the table
  // needs.
  if (module == nullptr) StopForMissingFunction(library, "InternetOpenA", false);
  const auto bind = [module, library](const char* name, auto& function) {
    BindFunction(reinterpret_cast<void*>(GetProcAddress(module, name)), library, name, function);
  };
  bind("InternetOpenA", functions.internetOpen);
  bind("InternetConnectA", functions.internetConnect);
  bind("HttpOpenRequestA", functions.httpOpenRequest);
  bind("HttpSendRequestA", functions.httpSendRequest);
  bind("InternetReadFile", functions.internetReadFile);
  bind("HttpQueryInfoA", functions.httpQueryInfo);
  bind("InternetCloseHandle", functions.internetCloseHandle);
  bind("InternetSetOptionA", functions.internetSetOption);
}

}  // namespace

const WinInetFunctions& BindWinInetFunctions(const char* library) {
  return BindOnce<WinInetFunctions>(library, &LookUp);
}

}  // namespace web
