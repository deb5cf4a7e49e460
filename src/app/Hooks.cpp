#include "app/Hooks.h"

#include "tasks/Task.h"

void Hooks::onAdd(Task&) const {}

void Hooks::onModify(const Task&, Task&) const {}
