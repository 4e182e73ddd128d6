/*
 * Loads libcurl at run time with dlopen and fills a CurlFunctions table from its symbols through
 * dlsym, so the program is not linked to it. BindCurlFunctions passes LookUp to BindOnce, which
 * the header says does the work once per library.
 */
#include "web/curl/library.h"

#include <dlfcn.h>

#include "web/bind_by_name.h"

namespace web {

namespace {

void LookUp(const char* library, CurlFunctions& functions) {
  // Kept for the process, never closed.
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  // A library that cannot be loaded stops the program on the same path as a missing function, with
  // curl_global_init named as that function.
  if (handle == nullptr) StopForMissingFunction(library, "curl_global_init", false);
  // Taking the field as auto& lets BindFunction see the pointer type of each field.
  const auto bind = [handle, library](const char* name, auto& function) {
    BindFunction(dlsym(handle, name), library, name, function);
  };
  bind("curl_global_init", functions.globalInit);
  bind("curl_global_cleanup", functions.globalCleanup);
  bind("curl_easy_init", functions.easyInit);
  bind("curl_easy_setopt", functions.easySetopt);
  bind("curl_easy_getinfo", functions.easyGetinfo);
  bind("curl_easy_cleanup", functions.easyCleanup);
  bind("curl_multi_init", functions.multiInit);
  bind("curl_multi_add_handle", functions.multiAddHandle);
  bind("curl_multi_remove_handle", functions.multiRemoveHandle);
  bind("curl_multi_perform", functions.multiPerform);
  bind("curl_multi_poll", functions.multiPoll);
  bind("curl_multi_info_read", functions.multiInfoRead);
  bind("curl_multi_cleanup", functions.multiCleanup);
  bind("curl_share_init", functions.shareInit);
  bind("curl_share_setopt", functions.shareSetopt);
  bind("curl_share_cleanup", functions.shareCleanup);
  bind("curl_slist_append", functions.slistAppend);
  bind("curl_slist_free_all", functions.slistFreeAll);
}

}  // namespace

const CurlFunctions& BindCurlFunctions(const char* library) {
  return BindOnce<CurlFunctions>(library, &LookUp);
}

}  // namespace web
