// "synchronize": sends the changes gathered in backlog.data (or, to initialise an account, every
// pending task) to the sync server, merges the tasks it sends back and keeps its new sync key.
#pragma once

#include <string>
#include <vector>

#include "commands/Command.h"
#include "sync/Msg.h"
#include "sync/TLSClient.h"

class CmdSync : public Command {
 public:
  /// Takes its row of the command table.
  CmdSync();
  /// The whole synchronisation; progress lines go to `output`. Returns 0 on success, 1 when the
  /// exchange failed, 2 when the server refused the request. Throws the settings checks' texts.
  int execute(std::string& output) override;

  /// One exchange with the server at `to` (host:port, split at the last colon); true when a
  /// response arrived and parsed, false with the failure queued as an error.
  bool send(const std::string& to, const std::string& ca, const std::string& certificate,
            const std::string& key, TLSClient::trust_level trust, const Msg& request,
            Msg& response);

 private:
  // Stores the tasks of a 200 response and, when it brings a key (or ends an initialisation),
  // replaces the backlog at commit and reports the counts.
  void merge(const Msg& response, const std::vector<std::string>& backlogRead, int uploads,
             bool initialize, std::string& output);
};
