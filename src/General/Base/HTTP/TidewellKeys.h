#pragma once

#include <string>

// Holder of the request-signing secret, which the build supplies (the
// ZUN_TIDEWELL_KEY setting; see README, "Talking to a real server"). The
// secret is kept out of the program's plain text and built when asked for.
// Never log it.
class TidewellKeys {
public:
    TidewellKeys() = default;
    // The signing secret.
    std::string ks() const;
};
