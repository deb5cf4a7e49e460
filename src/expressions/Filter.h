// The task filter's process-wide state: the task that filter and modification expressions are
// evaluated against.
#pragma once

class Task;

/// The task under evaluation; callers copy a task here before evaluating an expression about it.
extern Task contextTask;
