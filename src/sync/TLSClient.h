// The network end of synchronisation: a TCP connection to the server, a TLS handshake with the
// server's certificate checked to the configured trust level, and one message sent and one
// received, each framed by a 4-byte big-endian length that counts itself.
#pragma once

#include <gnutls/gnutls.h>

#include <string>

class TLSClient {
 public:
  /// How far the server's certificate is checked.
  enum trust_level {
    /// The chain verifies against the trusted CAs and the certificate carries the host name.
    strict = 0,
    /// The chain verifies; the host name is not checked.
    ignore_hostname = 1,
    /// Nothing is checked.
    allow_all = 2,
  };

  /// The largest frame accepted from a server, in bytes.
  static constexpr unsigned long kMaxFrame = 512ul * 1024 * 1024;

  /// Empty texts, no handles, no socket, no byte limit, debug off, trust strict, 30 s timeout.
  TLSClient() = default;
  /// Releases the session, the credentials, GnuTLS's global state and the socket.
  ~TLSClient();
  TLSClient(const TLSClient&) = delete;
  TLSClient& operator=(const TLSClient&) = delete;

  /// A non-zero level turns on the "c: " lines; passes the level to GnuTLS's logging.
  void debug(int level);
  /// Stores the trust level (used by the handshake).
  void trust(trust_level level);
  /// Stores the GnuTLS priority string; empty means "NORMAL".
  void ciphers(const std::string& priorities);
  /// Stores an upper bound on the bytes one receive collects; 0 for none.
  void limit(int bytes);
  /// Stores how long connecting, the handshake and each wait for data may take.
  void timeout(int seconds);
  /// Sets up GnuTLS, the credentials (CA file, client certificate and key) and the session.
  /// Throws a text naming the failing step and GnuTLS's reason.
  void init(const std::string& ca, const std::string& cert, const std::string& key);
  /// Connects and completes the handshake, the certificate check inside it. Throws a text.
  void connect(const std::string& host, const std::string& port);
  /// Sends one frame holding the text; throws GnuTLS's text when sending fails.
  void send(const std::string& text);
  /// Receives one whole frame into `text`; throws a text when the frame's length is not valid,
  /// when the server closes the connection early, on a timeout or a receive error.
  void recv(std::string& text);
  /// Ends the session in both directions; the result is ignored.
  void bye();
  /// The certificate check: 0 to accept, GNUTLS_E_CERTIFICATE_ERROR to reject.
  int verify_certificate() const;

  /// What the debug lines show of a message text: the headers with the `key` value masked,
  /// and the size of the payload instead of its content.
  static std::string shown(const std::string& text);

  std::string caFile;
  std::string certFile;
  std::string keyFile;
  std::string cipherList;
  std::string host;
  std::string port;
  gnutls_certificate_credentials_t credentials{nullptr};
  gnutls_session_t session{nullptr};
  /// The connected socket; -1 while there is none (0 is a socket when standard input is closed).
  int socket{-1};
  int byteLimit{0};
  bool debugOn{false};
  trust_level trustLevel{strict};
  int timeoutSeconds{30};

 private:
  void connectSocket();
  int receive(char* buffer, std::size_t size);
  bool _globalInit{false};
};

/// Writes GnuTLS's log lines to standard output after "c: " and the level.
void gnutls_log_function(int level, const char* text);
/// Runs the certificate check of the client attached to the session.
int verify_certificate_callback(gnutls_session_t session);
