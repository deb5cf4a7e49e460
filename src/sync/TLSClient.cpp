/*
 * Carries one request and one answer over a TLS connection, each framed by a four-byte length that
 * counts itself. init prepares the library, credentials and session; connect opens the socket and
 * runs the handshake, during which GnuTLS calls back into verify_certificate; send and recv then
 * move the frames. Failures leave these methods as thrown texts, and the destructor releases
 * whatever had been set up by then. The session, credentials, socket and timeout are shared
 * between the steps, so init must come before connect, and connect before any traffic.
 */
#include "sync/TLSClient.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "foundation/text.h"
#include "sync/GnuTLS.h"

namespace {

std::string reason(int code) { return gnutls().gnutls_strerror(code); }

// These two codes mean the call did not complete but may be made again; other negative codes are
// left to the caller.
bool repeatable(int code) { return code == GNUTLS_E_AGAIN || code == GNUTLS_E_INTERRUPTED; }

// Writing to a closed connection must become an error, not a SIGPIPE that ends the program
// while the data files are still unwritten.
ssize_t pushNoSignal(gnutls_transport_ptr_t transport, const void* data, size_t size) {
  // The pointer is not an address: connect stored the descriptor's number in it, and this undoes
  // that cast.
  const int descriptor = static_cast<int>(reinterpret_cast<intptr_t>(transport));
  return ::send(descriptor, data, size, MSG_NOSIGNAL);
}

std::string timedOut(int seconds) {
  return format("The Orvserver did not answer within {1} seconds.", seconds);
}

}  // namespace

void gnutls_log_function(int level, const char* text) {
  std::cout << "c: " << level << ' ' << (text ? text : "") << std::flush;
}

// GnuTLS calls this inside the handshake. Zero lets it go on, anything else makes it fail. The
// client comes from the session pointer that connect sets; without one the certificate is refused.
int verify_certificate_callback(gnutls_session_t session) {
  const auto* client = static_cast<const TLSClient*>(gnutls().gnutls_session_get_ptr(session));
  return client ? client->verify_certificate() : GNUTLS_E_CERTIFICATE_ERROR;
}

TLSClient::~TLSClient() {
  // The session refers to the credentials, so it goes first, and the library's global state goes
  // after both. Each test lets a client that failed halfway through init or connect be destroyed.
  if (session) gnutls().gnutls_deinit(session);
  if (credentials) gnutls().gnutls_certificate_free_credentials(credentials);
  if (_globalInit) gnutls().gnutls_global_deinit();
  if (socket >= 0) {
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
  }
}

void TLSClient::debug(int level) {
  if (level) debugOn = true;
  // The log function and level are global to the library, not tied to this client. Level 0 does
  // not switch debugOn back off.
  gnutls().gnutls_global_set_log_function(gnutls_log_function);
  gnutls().gnutls_global_set_log_level(level);
}

void TLSClient::trust(trust_level level) {
  trustLevel = level;
  if (!debugOn) return;
  if (level == allow_all)
    std::cout << "c: INFO Server certificate will be trusted automatically.\n";
  else if (level == ignore_hostname)
    std::cout << "c: INFO Server certificate will be verified but hostname ignored.\n";
  else
    std::cout << "c: INFO Server certificate will be verified.\n";
}

void TLSClient::ciphers(const std::string& priorities) { cipherList = priorities; }

void TLSClient::limit(int bytes) { byteLimit = bytes; }

// At least one second: a negative number would make the poll in connectSocket wait without end,
// and zero would give a connection no time at all.
void TLSClient::timeout(int seconds) { timeoutSeconds = seconds > 0 ? seconds : 1; }

void TLSClient::init(const std::string& ca, const std::string& cert, const std::string& key) {
  caFile = ca;
  certFile = cert;
  keyFile = key;

  int ret = gnutls().gnutls_global_init();
  if (ret < 0) throw format("TLS init error. {1}", reason(ret));
  // Set only after success, so that the destructor calls the global cleanup just when there is an
  // initialisation to match.
  _globalInit = true;

  ret = gnutls().gnutls_certificate_allocate_credentials(&credentials);
  if (ret < 0) {
    // Keeps the destructor from freeing credentials that were never allocated; the session gets
    // the same treatment below.
    credentials = nullptr;
    throw format("TLS allocation error. {1}", reason(ret));
  }

  if (!caFile.empty()) {
    ret = gnutls().gnutls_certificate_set_x509_trust_file(credentials, caFile.c_str(),
                                                          GNUTLS_X509_FMT_PEM);
    if (ret < 0) throw format("Bad CA file. {1}", reason(ret));
  }

  // Loaded only as a pair, since a certificate cannot be used without its private key.
  if (!certFile.empty() && !keyFile.empty()) {
    ret = gnutls().gnutls_certificate_set_x509_key_file(credentials, certFile.c_str(),
                                                        keyFile.c_str(), GNUTLS_X509_FMT_PEM);
    if (ret < 0) throw format("Bad CERT file. {1}", reason(ret));
  }

  // Registered on the credentials, so the check runs as part of the handshake, before connect
  // returns and anything can be sent.
  gnutls().gnutls_certificate_set_verify_function(credentials, verify_certificate_callback);

  ret = gnutls().gnutls_init(&session, GNUTLS_CLIENT);
  if (ret < 0) {
    session = nullptr;
    throw format("TLS client init error. {1}", reason(ret));
  }

  if (cipherList.empty()) cipherList = "NORMAL";
  const char* error = nullptr;
  // On a syntax error GnuTLS points `error` at the place in the priority string where it stopped,
  // which the debug line prints.
  ret = gnutls().gnutls_priority_set_direct(session, cipherList.c_str(), &error);
  if (ret < 0) {
    if (debugOn && ret == GNUTLS_E_INVALID_REQUEST && error)
      std::cout << "c: ERROR Priority error at: " << error << "\n";
    throw format("Error initializing TLS. {1}", reason(ret));
  }

  ret = gnutls().gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials);
  if (ret < 0) throw format("TLS credentials error. {1}", reason(ret));
}

void TLSClient::connect(const std::string& hostName, const std::string& portName) {
  host = hostName;
  port = portName;
  // Has to be set before the handshake, because verify_certificate_callback finds this object
  // through it. The session holds the plain address, so the client must stay where it is.
  gnutls().gnutls_session_set_ptr(session, this);

  connectSocket();

  gnutls().gnutls_transport_set_ptr(
      session, reinterpret_cast<gnutls_transport_ptr_t>(static_cast<intptr_t>(socket)));
  gnutls().gnutls_transport_set_push_function(session, pushNoSignal);
  // GnuTLS takes milliseconds: 30 seconds become 30000. The first limit covers the handshake, the
  // second each later wait for a record.
  gnutls().gnutls_handshake_set_timeout(session, static_cast<unsigned>(timeoutSeconds) * 1000u);
  gnutls().gnutls_record_set_timeout(session, static_cast<unsigned>(timeoutSeconds) * 1000u);

  int ret;
  // Non-fatal results, such as an interrupted call or a warning alert, are tried again. A timeout
  // ends the loop whatever GnuTLS says about its being fatal, or the limit would have no effect.
  do {
    ret = gnutls().gnutls_handshake(session);
  } while (ret < 0 && ret != GNUTLS_E_TIMEDOUT && !gnutls().gnutls_error_is_fatal(ret));
  if (ret == GNUTLS_E_TIMEDOUT) throw timedOut(timeoutSeconds);
  if (ret < 0) throw format("Handshake failed.  {1}", reason(ret));

  if (debugOn) std::cout << "c: INFO Handshake was completed.\n";
}

// Connects without blocking for longer than the timeout: a server that never accepts must not
// hang the run.
void TLSClient::connectSocket() {
  struct addrinfo hints {};
  hints.ai_flags = AI_PASSIVE;
  // Accepts IPv4 and IPv6 alike; the loop below tries the addresses in the order the resolver
  // gives them.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = 0;

  struct addrinfo* addresses = nullptr;
  const int result = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &addresses);
  if (result != 0) throw std::string(gai_strerror(result));

  // The first address that connects wins. The wait starts afresh for each one, so three silent
  // addresses at 30 seconds can take 90.
  for (struct addrinfo* address = addresses; address; address = address->ai_next) {
    const int descriptor =
        ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    // The system may lack support for this address family, so the next address gets its turn.
    if (descriptor < 0) continue;

    const int on = 1;
    if (::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
      // Saved first, because close and freeaddrinfo may change errno.
      const int error = errno;
      ::close(descriptor);
      ::freeaddrinfo(addresses);
      throw std::string(std::strerror(error));
    }

    // Kept so that the socket can be put back into its former mode once connected; the GnuTLS
    // calls later rely on a socket that waits.
    const int flags = ::fcntl(descriptor, F_GETFL);
    ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    bool connected = ::connect(descriptor, address->ai_addr, address->ai_addrlen) == 0;
    // EINPROGRESS is the normal answer of a non-blocking connect: the attempt is under way and
    // poll waits for its outcome. Any other error means this address has failed.
    if (!connected && errno == EINPROGRESS) {
      struct pollfd wait {};
      wait.fd = descriptor;
      wait.events = POLLOUT;
      int ready;
      do {
        ready = ::poll(&wait, 1, timeoutSeconds * 1000);
      } while (ready < 0 && errno == EINTR);
      int error = 0;
      socklen_t length = sizeof error;
      // A socket also turns writable when the attempt fails, so poll alone proves nothing;
      // SO_ERROR holds the real result. A `ready` of 0 is a timeout.
      connected = ready > 0 &&
                  ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                  error == 0;
    }
    if (!connected) {
      ::close(descriptor);
      continue;
    }
    ::fcntl(descriptor, F_SETFL, flags);
    // A server that stops reading must not block a send for ever either.
    struct timeval limit {};
    limit.tv_sec = timeoutSeconds;
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // Only a connected descriptor reaches the member, and from here the destructor closes it.
    // Failed ones were closed in the loop.
    socket = descriptor;
    break;
  }
  ::freeaddrinfo(addresses);

  if (socket < 0) throw format("Could not connect to {1} {2}", host, port);
}

// Zero accepts the certificate and any other result refuses it. The levels are peeled off in turn:
// allow_all stops before any check, ignore_hostname after the chain check, and strict goes on to
// compare the host name.
int TLSClient::verify_certificate() const {
  if (trustLevel == allow_all) return 0;

  unsigned int status = 0;
  // Two separate results: `ret` tells whether the check could be carried out, `status` what it
  // found. Both must be zero for the chain to pass.
  const int ret = gnutls().gnutls_certificate_verify_peers2(session, &status);
  if (ret < 0) {
    if (debugOn)
      std::cout << "c: ERROR Certificate verification peers2 failed. " << reason(ret) << "\n";
    return GNUTLS_E_CERTIFICATE_ERROR;
  }
  if (status != 0) return GNUTLS_E_CERTIFICATE_ERROR;
  if (trustLevel == ignore_hostname) return 0;

  if (gnutls().gnutls_certificate_type_get(session) != GNUTLS_CRT_X509)
    return GNUTLS_E_CERTIFICATE_ERROR;

  unsigned int count = 0;
  // The list belongs to the session and is not freed here. Its first entry is the server's own
  // certificate, the one that has to carry the host name.
  const gnutls_datum_t* chain = gnutls().gnutls_certificate_get_peers(session, &count);
  if (!chain || count == 0) {
    if (debugOn) std::cout << "c: ERROR Certificate get peers failed. " << reason(ret) << "\n";
    return GNUTLS_E_CERTIFICATE_ERROR;
  }

  gnutls_x509_crt_t certificate;
  int step = gnutls().gnutls_x509_crt_init(&certificate);
  if (step < 0) {
    if (debugOn) std::cout << "c: ERROR x509 init failed. " << reason(step) << "\n";
    return GNUTLS_E_CERTIFICATE_ERROR;
  }
  // The peer's certificates arrive in raw DER form, unlike the PEM files read in init. From the
  // x509 init on, each way out has to release `certificate`.
  step = gnutls().gnutls_x509_crt_import(certificate, &chain[0], GNUTLS_X509_FMT_DER);
  if (step < 0) {
    if (debugOn) std::cout << "c: ERROR x509 cert import. " << reason(step) << "\n";
    gnutls().gnutls_x509_crt_deinit(certificate);
    return GNUTLS_E_CERTIFICATE_ERROR;
  }
  // Compares with the host passed to connect, not with a resolved address. Unlike the calls above,
  // it returns zero for a mismatch.
  if (!gnutls().gnutls_x509_crt_check_hostname(certificate, host.c_str())) {
    if (debugOn) std::cout << "c: ERROR x509 cert check hostname. " << reason(step) << "\n";
    gnutls().gnutls_x509_crt_deinit(certificate);
    return GNUTLS_E_CERTIFICATE_ERROR;
  }
  gnutls().gnutls_x509_crt_deinit(certificate);
  return 0;
}

void TLSClient::send(const std::string& text) {
  // The limit covers the whole frame, so four bytes are set aside for the length.
  if (text.size() > kMaxFrame - 4) throw std::string("The message is too large to send.");
  // The length includes its own four bytes and goes out highest byte first: 300 bytes of text give
  // 304, sent as 00 00 01 30 in hexadecimal.
  const auto total = static_cast<unsigned long>(text.size() + 4);
  std::string frame;
  frame.reserve(total);
  frame += static_cast<char>((total >> 24) & 0xFF);
  frame += static_cast<char>((total >> 16) & 0xFF);
  frame += static_cast<char>((total >> 8) & 0xFF);
  frame += static_cast<char>(total & 0xFF);
  frame += text;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  std::size_t sent = 0;
  // One call may take only part of the frame, so the loop goes on from `sent`. When a call has to
  // be repeated, `sent` is unchanged and GnuTLS gets the same data again, as it requires.
  while (sent < frame.size()) {
    const ssize_t ret =
        gnutls().gnutls_record_send(session, frame.data() + sent, frame.size() - sent);
    if (ret > 0) {
      sent += static_cast<std::size_t>(ret);
      continue;
    }
    if (repeatable(static_cast<int>(ret))) {
      if (std::chrono::steady_clock::now() > deadline) throw timedOut(timeoutSeconds);
      continue;
    }
    // Zero is no error code, and its text would speak of success, so it is reported as a push
    // error.
    throw reason(ret == 0 ? GNUTLS_E_PUSH_ERROR : static_cast<int>(ret));
  }

  if (debugOn) std::cout << "c: INFO Sending 'XXXX" << shown(text) << "' (" << sent << " bytes)\n";
}

// One record read of at most `size` bytes; repeats what GnuTLS asks to repeat, and turns a
// closed connection, a timeout or an error into a thrown text.
int TLSClient::receive(char* buffer, std::size_t size) {
  // A return value is always positive, since zero and negative results throw. The loops in recv
  // depend on that to make progress.
  ssize_t ret;
  do {
    ret = gnutls().gnutls_record_recv(session, buffer, size);
  } while (repeatable(static_cast<int>(ret)));
  if (ret == 0) {
    if (debugOn) std::cout << "c: INFO Peer has closed the TLS connection\n";
    throw std::string("The Orvserver closed the connection before the whole answer arrived.");
  }
  if (ret == GNUTLS_E_TIMEDOUT) throw timedOut(timeoutSeconds);
  if (ret < 0) throw reason(static_cast<int>(ret));
  return static_cast<int>(ret);
}

void TLSClient::recv(std::string& text) {
  text.clear();

  // The length field may arrive split over records: read exactly its four bytes.
  unsigned char field[4] = {0, 0, 0, 0};
  std::size_t got = 0;
  while (got < 4) got += receive(reinterpret_cast<char*>(field) + got, 4 - got);
  // The reverse of send: bytes 00 00 01 30 give 304, which leaves 300 bytes of text. The unsigned
  // type keeps bytes from 0x80 up from turning negative.
  const unsigned long expected = (static_cast<unsigned long>(field[0]) << 24) |
                                 (static_cast<unsigned long>(field[1]) << 16) |
                                 (static_cast<unsigned long>(field[2]) << 8) | field[3];
  if (debugOn) std::cout << "c: INFO expecting " << expected << " bytes.\n";
  // A length of exactly 4 is valid and yields an empty text.
  if (expected < 4 || expected > kMaxFrame)
    throw format("The Orvserver sent a message of an invalid length ({1} bytes).", expected);

  // Starts at the four bytes already read, because `expected` counts them too.
  unsigned long count = got;
  // The text grows with what arrives: the announced length is only a claim, and reserving it
  // up front would take up to the largest frame for a server that then sends nothing.
  char buffer[16384];
  // A byteLimit of zero or less means no limit. It is tested between reads, so the text can run
  // past it by part of a buffer, and stopping there returns a shortened text without an error.
  while (count < expected && !(byteLimit > 0 && count > static_cast<unsigned long>(byteLimit))) {
    // Never read past the frame: what follows it is not this message.
    const std::size_t wanted = std::min<unsigned long>(sizeof buffer, expected - count);
    // For an announced 20004 bytes the first read asks for 16384 and, if that is filled, the next
    // for 3616.
    const int received = receive(buffer, wanted);
    text.append(buffer, static_cast<std::size_t>(received));
    count += static_cast<unsigned long>(received);
  }

  if (debugOn)
    std::cout << "c: INFO Receiving 'XXXX" << shown(text) << "' (" << count << " bytes)\n";
}

void TLSClient::bye() {
  // The result is ignored: send in CmdSync calls this after the answer has arrived, so a failed
  // goodbye costs nothing.
  if (session) gnutls().gnutls_bye(session, GNUTLS_SHUT_RDWR);
}

// Prepares a message for the debug output: header lines stay, the value of a `key:` line is
// masked, and the payload is replaced by its size. Without a blank line the whole text is treated
// as headers.
std::string TLSClient::shown(const std::string& text) {
  const auto end = text.find("\n\n");
  const std::string head = text.substr(0, end);
  std::string result;
  std::size_t start = 0;
  while (start < head.size()) {
    auto newline = head.find('\n', start);
    if (newline == std::string::npos) newline = head.size();
    const std::string line = head.substr(start, newline - start);
    // Matches at the start of the line only, which is where Msg::serialize writes the name.
    if (line.compare(0, 4, "key:") == 0)
      result += "key: ***";
    else
      result += line;
    result += '\n';
    start = newline + 1;
  }
  // The two newlines of the separator are not counted: 50 bytes with the blank line found at 20
  // report a payload of 28.
  if (end != std::string::npos)
    result += format("\n[payload of {1} bytes]", static_cast<unsigned long>(text.size() - end - 2));
  return result;
}
