/*
 * Uploads local changes to the sync server and takes in the tasks it returns. execute checks every
 * setting before it touches the data, snapshots the backlog, builds one request and hands it to
 * send, which runs the TLS exchange and fills the response. The response code then picks the path:
 * merge for 200, or a message and exit status for the others. The snapshot is used twice, as
 * payload and later to tell which backlog lines were dealt with, so the same copy has to serve
 * both. Text coming from the server passes through printable or a stricter check before it is
 * shown.
 */
#include "sync/CmdSync.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

// The unsigned char matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative,
// compare below 0x20 and count as a control character.
bool hasControl(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// What the server says is shown, never obeyed: its control characters (escape sequences that
// could rewrite the terminal) are dropped.
std::string printable(const std::string& text) {
  // Dropped characters leave no gap and newlines go too, so a text of several lines comes out as
  // one.
  std::string clean;
  clean.reserve(text.size());
  for (unsigned char c : text)
    if (c >= 0x20 && c != 0x7F) clean += static_cast<char>(c);
  return clean;
}

// A new server address must be something the user can type back: host:port, nothing else.
bool isHostAndPort(const std::string& text) {
  // The last colon separates the port, so a host may itself contain colons: a:b:70 gives host a:b
  // and port 70. A missing colon, an empty host and an empty port are all refused.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = text[i];
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return false;
  }
  const std::string port = text.substr(colon + 1);
  // Five digits are enough for 65535, and the bound keeps strtol far from overflow. 70000 passes
  // here and fails the range check below, as does 0.
  if (port.size() > 5) return false;
  for (unsigned char c : port)
    if (!std::isdigit(c)) return false;
  const long number = std::strtol(port.c_str(), nullptr, 10);
  return number > 0 && number <= 65535;
}

// Matches the setting's exact text. Anything else, the empty text included, throws rather than
// falling back to some level.
TLSClient::trust_level trustLevel(const std::string& setting) {
  if (setting == "allow all") return TLSClient::allow_all;
  if (setting == "ignore hostname") return TLSClient::ignore_hostname;
  if (setting == "strict") return TLSClient::strict;
  throw std::string(
      "The 'orvd.trust' settings may now only contain a value of 'strict', 'ignore hostname' or "
      "'allow all'.");
}

int timeoutSeconds() {
#ifdef ORV_TEST_CLOCK
  // Test builds may shorten the wait for a server that never answers.
  if (const char* value = std::getenv("ORV_SYNC_TIMEOUT")) {
    // atoi gives 0 for text that is not a number, so such a value, like zero or a negative one,
    // falls through to the 30 seconds below.
    const int seconds = std::atoi(value);
    if (seconds > 0) return seconds;
  }
#endif
  return 30;
}

// The backlog after a successful exchange: the new key, then every line that other runs added
// since this run read the file (the lines this run read were sent, or superseded by an upload
// of every pending task).
std::vector<std::string> replacedBacklog(const std::vector<std::string>& read,
                                         const std::string& key,
                                         const std::vector<std::string>& current) {
  // Counts copies instead of just noting presence: if a line was read twice and now stands there
  // three times, one copy stays. The views point into `read`, which outlives the map.
  std::unordered_map<std::string_view, int> seen;
  for (const auto& line : read) ++seen[line];
  std::vector<std::string> result;
  // The key goes first. With k1 and {a} read, k1, {a} and {b} current, and k2 as the new key, the
  // result is k2, {b}.
  if (!key.empty()) result.push_back(key);
  for (const auto& line : current) {
    auto found = seen.find(line);
    if (found != seen.end() && found->second > 0) {
      --found->second;
      continue;
    }
    // Of the unmatched lines only tasks are kept. A key line written by another run is dropped, so
    // it cannot stand beside the new key.
    if (!line.empty() && line[0] == '{') result.push_back(line);
  }
  return result;
}

void replaceBacklogAtCommit(std::vector<std::string> read, std::string key) {
  // The lambda owns its copies of the lines and the key, so it does not depend on locals of merge
  // or execute. The comparison uses the lines handed to it as `current`, not the earlier snapshot.
  context.tdb2.backlog.rewrite_at_commit(
      [read = std::move(read), key = std::move(key)](const std::vector<std::string>& current) {
        return replacedBacklog(read, key, current);
      });
}

}  // namespace

CmdSync::CmdSync() : Command("synchronize") {}

int CmdSync::execute(std::string& output) {
  Filter filter;
  if (filter.hasFilter())
    throw std::string("Command line filters are not supported by this command.");

  bool initialize = false;
  // Words that do not match are passed over without an error. With `confirmation` off the upload
  // goes ahead unasked; a refused prompt throws before anything has been sent.
  for (const auto& word : context.cli2.getWords()) {
    if (!closeEnough("initialize", word, 4)) continue;
    initialize = true;
    if (context.config.getBoolean("confirmation") &&
        !confirm("Please confirm that you wish to upload all your pending tasks to the Orvserver"))
      throw std::string("Orvane will not proceed with first-time sync initialization.");
  }

  // The colon test is what lets send split the address into host and port without checking again.
  const std::string server = context.config.get("orvd.server");
  if (server.empty() || server.find(':') == std::string::npos)
    throw std::string("Orvserver is not configured.");

  const std::string credentials = context.config.get("orvd.credentials");
  std::vector<std::string> parts;
  if (!credentials.empty()) split(parts, credentials, "/");
  // Exactly three parts, in the order organisation, user, key; a slash inside one of them makes
  // four and is refused. Control characters are barred because each part becomes a header line,
  // where a newline would start another header.
  bool wellFormed = parts.size() == 3;
  for (const auto& part : parts) wellFormed = wellFormed && !part.empty() && !hasControl(part);
  if (!wellFormed) throw std::string("Orvserver credentials malformed.");

  const TLSClient::trust_level trust = trustLevel(context.config.get("orvd.trust"));

  // The CA file may be left unset, but one that is named must exist. The certificate and key below
  // are required at every trust level.
  const File ca(context.config.get("orvd.ca"));
  if (!ca.given.empty() && !ca.exists()) throw std::string("CA certificate not found.");
  if (trust == TLSClient::allow_all && !ca.given.empty())
    throw std::string(
        "You should either provide a CA certificate or override verification, but not both.");

  const File certificate(context.config.get("orvd.certificate"));
  if (certificate.given.empty() || !certificate.exists())
    throw std::string("Orvserver certificate missing.");
  const File key(context.config.get("orvd.key"));
  if (key.given.empty() || !key.exists()) throw std::string("Orvserver key missing.");

  // An unchecked server could be anyone: say so on every run that allows it.
  if (trust == TLSClient::allow_all)
    std::cerr << "Warning: the Orvserver's certificate is not checked (orvd.trust=allow all), "
                 "so its identity is not verified.\n";
  else if (trust == TLSClient::ignore_hostname)
    std::cerr << "Warning: the Orvserver's host name is not checked (orvd.trust=ignore "
                 "hostname), so its identity is not fully verified.\n";

  // The backlog as read now: after a successful exchange these lines give way to the new key.
  // A change a killed run recorded but never stored is not to be sent.
  context.tdb2.settleJournals();
  // This snapshot is both what gets sent and what replacedBacklog later subtracts. Reading the
  // backlog a second time for either use could lose a line added in between.
  const std::vector<std::string> backlogRead = context.tdb2.backlog.get_lines();
  std::string payload;
  int uploads = 0;
  if (initialize) {
    const std::vector<Task>& tasks = context.tdb2.pending.get_tasks();
    // 400 bytes per task is only a size estimate for the reservation; longer tasks still fit, as
    // the string grows.
    payload.reserve(tasks.size() * 400);
    for (const Task& task : tasks) {
      payload += task.composeJSON(false);
      payload += '\n';
      ++uploads;
    }
  } else {
    std::size_t size = 0;
    for (const auto& line : backlogRead) size += line.size() + 1;
    payload.reserve(size);
    // Lines go out unchanged, a stored sync key among them. Only lines starting with a brace count
    // as uploads, so a key and two tasks report 2.
    for (const auto& line : backlogRead) {
      payload += line;
      payload += '\n';
      if (!line.empty() && line[0] == '{') ++uploads;
    }
  }

  Msg request;
  request.set("protocol", "v1");
  request.set("type", "sync");
  request.set("org", parts[0]);
  request.set("user", parts[1]);
  request.set("key", parts[2]);
  request.setPayload(payload);
  // The request has its own payload by now, so this large string is released before the wait for
  // the network.
  payload.clear();
  payload.shrink_to_fit();

  const bool progress = context.verbose("sync");
  if (progress) output += format("Syncing with {1}", server) + "\n";

  Msg response;
  int status = 0;
  // send has already queued the precise cause, so this adds only the general message.
  if (!send(server, ca.expanded, certificate.expanded, key.expanded, trust, request, response)) {
    context.error("Sync failed.  Could not connect to the Orvserver.");
    status = 1;
  } else {
    const std::string code = response.get("code");
    if (code == "200") {
      merge(response, backlogRead, uploads, initialize, output);
    } else if (code == "201") {
      context.footnote("Sync successful.  No changes.");
      // No key came with this answer, so an initialisation leaves a backlog holding only tasks
      // added since the snapshot. An ordinary run leaves the backlog as it is.
      if (initialize) replaceBacklogAtCommit(backlogRead, "");
    } else if (code == "301") {
      const std::string info = response.get("info");
      // The address ends up in a command the user is invited to type, so it is checked for shape
      // and not merely stripped of control characters.
      if (isHostAndPort(info)) {
        context.config.set("orvd.server", info);
        context.error(
            "The server account has been relocated.  Please update your configuration using:");
        context.error("  " + format("orv config orvd.server {1}", info));
      } else {
        context.error(
            "The server account has been relocated, but the Orvserver gave no valid new "
            "address.");
      }
      status = 2;
    } else if (code == "430") {
      context.error(
          "Sync failed.  Either your credentials are incorrect, or your account doesn't exist "
          "on the Orvserver.");
      status = 2;
    } else {
      context.error(format("Sync failed.  The Orvserver returned error: {1} {2}", printable(code),
                           printable(response.get("status"))));
      status = 2;
    }

    // Read for every code, so a refusal can carry an explanation too.
    const std::string messages = printable(response.get("messages"));
    if (!messages.empty()) {
      if (context.verbose("footnote"))
        context.footnote(messages);
      else
        context.debug(messages);
    }
  }

  if (progress) output += "\n";
  return status;
}

void CmdSync::merge(const Msg& response, const std::vector<std::string>& backlogRead, int uploads,
                    bool initialize, std::string& output) {
  const Color added(context.config.get("color.sync.added"));
  const Color changed(context.config.get("color.sync.changed"));
  const bool colour = context.color();
  const bool progress = context.verbose("sync");

  std::vector<std::string> lines;
  split(lines, response.payload, '\n');
  std::string key;
  int downloads = 0;
  for (const auto& line : lines) {
    if (line.empty()) continue;
    // A line that does not open with a brace is taken as the sync key; if several arrive, the last
    // one wins.
    if (line[0] != '{') {
      key = line;
      context.debug("Sync key " + printable(key));
      continue;
    }
    ++downloads;
    Task task(line);
    const std::string uuid = task.get("uuid");
    // Checked before the task is stored. The throw also skips replaceBacklogAtCommit below, so the
    // sent lines are not given up.
    if (!isWholeUuid(uuid))
      throw format("The Orvserver sent a task with an invalid uuid '{1}'.", printable(uuid));
    // Asked before the task is stored, since the answer picks both the wording and whether to
    // modify or add.
    const bool known = context.tdb2.has(uuid);
    if (progress) {
      const std::string text = format(known ? "modify {1} '{2}'" : "   add {1} '{2}'", uuid,
                                      printable(task.get("description")));
      output += "  " + (colour ? (known ? changed : added).colorize(text) : text) + "\n";
    }
    if (known)
      context.tdb2.modify(task, false);
    else
      context.tdb2.add(task, false);
  }

  // An initialisation replaces the backlog once the server took the upload, key or not.
  if (key.empty() && !initialize) return;
  replaceBacklogAtCommit(backlogRead, key);
  // Reached without a key only by an initialisation: its backlog is replaced, but no counts are
  // reported.
  if (key.empty()) return;

  if (uploads == 0 && downloads == 0)
    context.footnote("Sync successful.");
  else if (uploads == 0)
    context.footnote(format("Sync successful.  {1} changes downloaded.", downloads));
  else if (downloads == 0)
    context.footnote(format("Sync successful.  {1} changes uploaded.", uploads));
  else
    context.footnote(format("Sync successful.  {1} changes uploaded, {2} changes downloaded.",
                            uploads, downloads));
}

bool CmdSync::send(const std::string& to, const std::string& ca, const std::string& certificate,
                   const std::string& key, TLSClient::trust_level trust, const Msg& request,
                   Msg& response) {
  // Must split at the last colon, as isHostAndPort does, so that an address accepted there is cut
  // the same way here.
  const auto colon = to.rfind(':');
  const std::string host = to.substr(0, colon);
  const std::string port = to.substr(colon + 1);

  try {
    // Local to the try block, so its destructor releases the session and socket on success and on
    // a throw alike. The order of calls matters: debug before trust, which prints only when
    // debugging is on, ciphers before init, and timeout before connect.
    TLSClient client;
    client.debug(static_cast<int>(context.config.getInteger("debug.tls")));
    client.trust(trust);
    client.ciphers(context.config.get("orvd.ciphers"));
    client.timeout(timeoutSeconds());
    client.init(ca, certificate, key);
    client.connect(host, port);
    client.send(request.serialize() + "\n");
    std::string text;
    client.recv(text);
    client.bye();
    // A malformed answer throws here and is handled like a failed connection, so execute returns 1
    // for it.
    response.parse(text);
  } catch (const std::string& message) {
    // The text may quote the server, for example a bad header line named by Msg::parse, hence
    // printable.
    context.error(printable(message));
    return false;
  }
  return true;
}
