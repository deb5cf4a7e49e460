// The program's version, in one place.
#pragma once

/// The version number shown by --version, the version commands, hooks and the first-run file.
inline constexpr const char* kVersion = "2.5.0";
