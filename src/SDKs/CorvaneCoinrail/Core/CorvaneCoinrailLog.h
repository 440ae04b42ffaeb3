#pragma once
#include <string>

// The SDK's process-wide debug flag and its log. Lines are written (to
// stderr, prefixed "[CorvaneCoinrail]") only while the flag is set. Callers
// never pass secrets: tokens, device keys, passwords and account records are
// left out of every line, in debug builds too (see CorvaneCoinrailRedacted).
class CorvaneCoinrailLog {
public:
    static bool debugMode();
    static void setDebugMode(bool enabled);
    // Writes the line while the debug flag is set.
    static void debug(const std::string& line);
    // Writes the line whatever the flag (used for storage failures).
    static void always(const std::string& line);
};
