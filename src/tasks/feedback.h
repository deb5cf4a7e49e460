// Feedback texts the task model gives while it changes tasks: reserved and special tags, expiry,
// and attribute values as they are displayed.
#pragma once

#include <string>

class Task;

/// Throws when the tag, or a comma-separated piece of it, is one of the reserved virtual tags.
void feedback_reserved_tags(const std::string& tag);
/// Explains a special tag on standard output when the verbosity token "special" is on.
void feedback_special_tags(const Task& task, const std::string& tag);
/// "Task {1} '{2}' expired and was deleted." when the token "affected" is on, else empty.
std::string onExpiration(Task& task);
/// A value for display: a non-empty date attribute is formatted with the format (or the setting
/// dateformat when it is empty); every other value is returned unchanged.
std::string renderAttribute(const std::string& name, const std::string& value,
                            const std::string& format = "");
