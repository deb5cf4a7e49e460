// The TLS library, loaded when synchronisation first needs it. Linking it would make every run
// load it and its eight dependencies and run their start-up code: a few milliseconds that a
// one-command-per-run program pays on every report and change, for the one command that talks
// to a server.
#pragma once

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

// Every function the client calls; the declarations of the library's own headers give each
// pointer its type, so a name or signature that does not match fails to compile.
#define ORV_GNUTLS_FUNCTIONS(X)              \
  X(gnutls_bye)                              \
  X(gnutls_certificate_allocate_credentials) \
  X(gnutls_certificate_free_credentials)     \
  X(gnutls_certificate_get_peers)            \
  X(gnutls_certificate_set_verify_function)  \
  X(gnutls_certificate_set_x509_key_file)    \
  X(gnutls_certificate_set_x509_trust_file)  \
  X(gnutls_certificate_type_get)             \
  X(gnutls_certificate_verify_peers2)        \
  X(gnutls_credentials_set)                  \
  X(gnutls_deinit)                           \
  X(gnutls_error_is_fatal)                   \
  X(gnutls_global_deinit)                    \
  X(gnutls_global_init)                      \
  X(gnutls_global_set_log_function)          \
  X(gnutls_global_set_log_level)             \
  X(gnutls_handshake)                        \
  X(gnutls_handshake_set_timeout)            \
  X(gnutls_init)                             \
  X(gnutls_priority_set_direct)              \
  X(gnutls_record_recv)                      \
  X(gnutls_record_send)                      \
  X(gnutls_record_set_timeout)               \
  X(gnutls_session_get_ptr)                  \
  X(gnutls_session_set_ptr)                  \
  X(gnutls_strerror)                         \
  X(gnutls_transport_set_ptr)                \
  X(gnutls_transport_set_push_function)      \
  X(gnutls_x509_crt_check_hostname)          \
  X(gnutls_x509_crt_deinit)                  \
  X(gnutls_x509_crt_import)                  \
  X(gnutls_x509_crt_init)

struct GnuTLS {
#define ORV_GNUTLS_POINTER(name) decltype(&::name) name = nullptr;
  ORV_GNUTLS_FUNCTIONS(ORV_GNUTLS_POINTER)
#undef ORV_GNUTLS_POINTER
};

/// The library's functions, loaded on the first call. Throws a text naming the library and the
/// loader's reason when it or one of its functions cannot be found.
const GnuTLS& gnutls();
