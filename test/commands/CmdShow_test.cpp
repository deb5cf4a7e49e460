/*
 * Checks how setting values are masked for display: one asterisk replaces each hidden character,
 * and names other than orvd.credentials and orvd.key pass unchanged.
 */
#include "commands/CmdShow.h"

#include <gtest/gtest.h>

#include <string>

TEST(CmdShow, SecretsAreMaskedAndNothingElse) {
  struct Case {
    const char* name;
    const char* value;
    const char* shown;
  };
  // Credentials keep everything up to the final slash. Without a slash the whole value goes, so
  // "nokeyhere" gives nine asterisks.
  const Case cases[] = {
      {"orvd.credentials", "org/user/3c2a-99", "org/user/*******"},
      {"orvd.credentials", "nokeyhere", "*********"},
      {"orvd.credentials", "org/user/", "org/user/"},
      {"orvd.credentials", "", ""},
      // The key setting may hold a path or the key itself: all of it goes.
      {"orvd.key", "/home/u/key.pem", "***************"},
      {"orvd.key", "", ""},
      {"orvd.certificate", "/home/u/cert.pem", "/home/u/cert.pem"},
      {"orvd.credentials.x", "a/b", "a/b"},
      {"data.location", "/tmp/x", "/tmp/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    EXPECT_EQ(shownValue(c.name, c.value), c.shown);
  }
}
