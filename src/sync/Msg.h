// One message of the synchronisation protocol: sorted header lines, a blank line and a free-form
// payload. It knows nothing of the connection or of what any header means.
#pragma once

#include <map>
#include <string>
#include <vector>

class Msg {
 public:
  /// An empty payload and the one header `client`, naming the program and its version.
  Msg();

  /// Sets the header, replacing an earlier value of that name.
  void set(const std::string& name, const std::string& value);
  /// The header's value; the empty text when there is none.
  std::string get(const std::string& name) const;
  /// Replaces the payload.
  void setPayload(const std::string& payload);
  /// Appends every header name, in header order, to `names` (not cleared first).
  void all(std::vector<std::string>& names) const;

  /// The message text: "name: value" lines in byte order of the names, an empty line, the
  /// payload and one newline.
  std::string serialize() const;
  /// Replaces headers and payload with those of the text; returns true. Throws "ERROR:
  /// Malformed message" when the text holds no empty line, and "ERROR: Malformed message header
  /// '...'" for a header line without a colon.
  bool parse(const std::string& text);

  /// Header name to value, in byte order of the names.
  std::map<std::string, std::string> header;
  /// The body of the message.
  std::string payload;
};
