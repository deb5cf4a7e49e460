#include "commands/CmdDiagnostics.h"

#include <gtest/gtest.h>

#include <string>

TEST(CmdDiagnostics, CredentialsAreMaskedAfterTheLastSlash) {
  struct Case {
    std::string credentials;
    std::string shown;
  };
  const Case cases[] = {
      {"a/b/xyz", "a/b/***"},
      {"org/user/0123-4567", "org/user/*********"},
      {"secret", "******"},
      {"", ""},
      {"a/b/", "a/b/"},
      {"/", "/"},
      // Characters are masked byte by byte, so the length of the secret shows, nothing else.
      {"x/p/w", "x/p/*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.credentials);
    EXPECT_EQ(maskCredentials(c.credentials), c.shown);
  }
}
