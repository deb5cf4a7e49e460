/*
 * Checks the TLS client without a real TLS server: the masking of debug text, the defaults, the
 * wording of set-up and connection failures, and the closing of its socket. Each case with a
 * connection calls init before connect, and errors arrive as thrown strings read through thrown().
 * The network cases stay on the loopback address or use a name that cannot resolve.
 */
#include "sync/TLSClient.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/Thrown.h"

namespace {

// A port on the loopback address that nothing listens on: bound, then released.
std::string closedPort() {
  // The port in the address stays 0, so the system picks a free one and getsockname tells which.
  const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(descriptor);
  return std::to_string(ntohs(address.sin_port));
}

TEST(TLSClientTest, DebugLinesMaskTheKeyAndShowOnlyThePayloadSize) {
  // The payload {"a":1} is 7 bytes and its two newlines make 9.
  EXPECT_EQ(TLSClient::shown("client: orv 2.5.0\nkey: secret-key\nuser: me\n\n{\"a\":1}\n\n"),
            "client: orv 2.5.0\nkey: ***\nuser: me\n\n[payload of 9 bytes]");
  EXPECT_EQ(TLSClient::shown("no headers"), "no headers\n");
}

TEST(TLSClientTest, EmptyPrioritiesBecomeNormal) {
  TLSClient client;
  client.init("", "", "");
  EXPECT_EQ(client.cipherList, "NORMAL");
}

TEST(TLSClientTest, SetUpFailuresNameTheStep) {
  {
    TLSClient client;
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(thrown([&] { client.init("/nonexistent/ca.pem", "", ""); }).rfind("Bad CA file. ", 0),
              0u);
  }
  {
    TLSClient client;
    EXPECT_EQ(thrown([&] {
                client.init("", "/nonexistent/c.pem", "/nonexistent/k.pem");
              }).rfind("Bad CERT file. ", 0),
              0u);
  }
  {
    TLSClient client;
    // The priorities have to be set before init, which is where a bad one is reported.
    client.ciphers("NOT-A-PRIORITY");
    EXPECT_EQ(thrown([&] { client.init("", "", ""); }).rfind("Error initializing TLS. ", 0), 0u);
  }
}

TEST(TLSClientTest, HalfAClientCertificateLoadsNothingAndReportsNothing) {
  TLSClient client;
  // The certificate path does not exist, yet nothing is thrown: without a key the file is not even
  // tried.
  EXPECT_EQ(thrown([&] { client.init("", "/nonexistent/c.pem", ""); }), "");
}

TEST(TLSClientTest, ConnectFailuresNameTheHostAndPortOrTheResolver) {
  {
    TLSClient client;
    client.init("", "", "");
    const std::string port = closedPort();
    EXPECT_EQ(thrown([&] { client.connect("127.0.0.1", port); }),
              "Could not connect to 127.0.0.1 " + port);
  }
  {
    TLSClient client;
    client.init("", "", "");
    // The top-level name "invalid" is reserved and never resolves, so the failure comes from the
    // lookup, before any connection attempt.
    const std::string message = thrown([&] { client.connect("no-such-host.invalid", "53589"); });
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find("Could not connect"), std::string::npos);
  }
}

// A loopback listener on an ephemeral port; `port` receives the port.
int listener(std::string& port) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(descriptor, 1);
  socklen_t length = sizeof address;
  ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
  port = std::to_string(ntohs(address.sin_port));
  return descriptor;
}

TEST(TLSClientTest, DescriptorZeroIsASocketAndIsClosed) {
  std::string port;
  const int listening = listener(port);
  // The server end takes the connection and drops it, so the handshake fails at once.
  std::thread server([listening] {
    const int accepted = ::accept(listening, nullptr, nullptr);
    if (accepted >= 0) ::close(accepted);
  });
  // Standard input is kept aside because the test closes descriptor 0; the next socket opened then
  // gets 0, the lowest free number, which must count as a valid socket.
  const int input = ::dup(STDIN_FILENO);
  std::string message;
  {
    TLSClient client;
    client.init("", "", "");
    client.timeout(5);
    ::close(STDIN_FILENO);
    message = thrown([&] { client.connect("127.0.0.1", port); });
    EXPECT_EQ(client.socket, 0);
  }
  // F_GETFD fails on a closed descriptor. This must be asked before dup2 puts standard input back
  // on 0.
  const bool leaked = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
  ::dup2(input, STDIN_FILENO);
  ::close(input);
  server.join();
  ::close(listening);
  // Any other message shows that the connection itself succeeded and a later step failed.
  EXPECT_EQ(message.find("Could not connect"), std::string::npos) << message;
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(leaked);
}

TEST(TLSClientTest, TimeoutIsAtLeastOneSecond) {
  TLSClient client;
  client.timeout(0);
  EXPECT_EQ(client.timeoutSeconds, 1);
  client.timeout(7);
  EXPECT_EQ(client.timeoutSeconds, 7);
}

}  // namespace
