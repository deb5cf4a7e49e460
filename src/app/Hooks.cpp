#include "app/Hooks.h"

#include "tasks/Task.h"

void Hooks::initialize() {}

void Hooks::onLaunch() const {}

void Hooks::onExit() const {}

void Hooks::onAdd(Task&) const {}

void Hooks::onModify(const Task&, Task&) const {}
