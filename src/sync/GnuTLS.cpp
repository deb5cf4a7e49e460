#include "sync/GnuTLS.h"

#include <dlfcn.h>

#include <string>

#include "foundation/text.h"

// The build names the library by its soname, so the one the headers came from is the one loaded.
#ifndef ORV_GNUTLS_LIBRARY
#define ORV_GNUTLS_LIBRARY "libgnutls.so.30"
#endif

namespace {

GnuTLS load() {
  // Local: the library's symbols serve only the pointers below. Never unloaded: its global
  // state lives until the run ends.
  void* library = ::dlopen(ORV_GNUTLS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    throw format("The TLS library {1} could not be loaded: {2}", ORV_GNUTLS_LIBRARY,
                 why ? why : "unknown reason");
  }
  GnuTLS api;
#define ORV_GNUTLS_RESOLVE(name)                                            \
  api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name)); \
  if (!api.name)                                                            \
    throw format("The TLS library {1} has no function {2}.", ORV_GNUTLS_LIBRARY, #name);
  ORV_GNUTLS_FUNCTIONS(ORV_GNUTLS_RESOLVE)
#undef ORV_GNUTLS_RESOLVE
  return api;
}

}  // namespace

const GnuTLS& gnutls() {
  // A failed load throws out of the initialisation, so the next call tries again.
  static const GnuTLS api = load();
  return api;
}
