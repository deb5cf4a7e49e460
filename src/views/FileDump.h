// The coloured status line of a data file in the database's debug output.
#pragma once

#include <string>

#include "tasks/FileDisplay.h"

class FileDump : public FileDisplay {
 public:
  std::string line(const FileStatus& status) const override;
};
