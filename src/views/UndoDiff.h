// The tables in which the undo command shows the change it is about to take back.
#pragma once

#include <ctime>
#include <string>

#include "tasks/ChangeDisplay.h"

class UndoDiffTable : public ChangeDisplay {
 public:
  void side(const std::string& current, const std::string& prior, time_t moment) const override;
  void unified(const std::string& current, const std::string& prior, time_t moment) const override;
};
