// The text a failing call throws, so that a test compares the whole message.
#pragma once

#include <functional>
#include <string>

/// The std::string the action throws; empty when it returns without throwing.
inline std::string thrown(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::string& text) {
    return text;
  }
  return "";
}
