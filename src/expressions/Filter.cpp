#include "expressions/Filter.h"

#include "tasks/Task.h"

Task contextTask;
