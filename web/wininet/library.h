// WinINet, the Windows system library, bound by name: its functions are looked up in wininet.dll
// when the first client is made, not linked, so that the program starts without it.
#pragma once

#include <windows.h>
#include <wininet.h>

namespace web {

// The WinINet functions the client calls, as looked up in one library.
struct WinInetFunctions {
  decltype(&::InternetOpenA) internetOpen = nullptr;
  decltype(&::InternetConnectA) internetConnect = nullptr;
  decltype(&::HttpOpenRequestA) httpOpenRequest = nullptr;
  decltype(&::HttpSendRequestA) httpSendRequest = nullptr;
  decltype(&::InternetReadFile) internetReadFile = nullptr;
  decltype(&::HttpQueryInfoA) httpQueryInfo = nullptr;
  decltype(&::InternetCloseHandle) internetCloseHandle = nullptr;
  decltype(&::InternetSetOptionA) internetSetOption = nullptr;
};

// The program's library.
inline constexpr const char* kWinInetLibrary = "wininet.dll";

// Looks every function up in library, once per library; a library that cannot be loaded, or one
// function it lacks, ends the program through text::StopWithError with a message that names the
// library and the function.
const WinInetFunctions& BindWinInetFunctions(const char* library);

}  // namespace web
