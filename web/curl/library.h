// libcurl, bound by name: its functions are looked up in libcurl.so.4 when the first client is
// made, not linked, so that the program starts without it. Loading libcurl loads its whole tree
// (OpenSSL, GnuTLS, nghttp2, libssh2, LDAP, Kerberos ...), some milliseconds that the login
// window need not wait for.
#pragma once

#include <curl/curl.h>

namespace web {

// The libcurl functions the client calls, as looked up in one library.
struct CurlFunctions {
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_global_cleanup) globalCleanup = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_poll) multiPoll = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&::curl_share_init) shareInit = nullptr;
  decltype(&::curl_share_setopt) shareSetopt = nullptr;
  decltype(&::curl_share_cleanup) shareCleanup = nullptr;
  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// The program's library (Debian's libcurl4, the OpenSSL flavour).
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

// Looks every function up in library, once per library; a library that cannot be loaded, or one
// function it lacks, ends the program through text::StopWithError with a message that names the
// library and the function.
const CurlFunctions& BindCurlFunctions(const char* library);

}  // namespace web
