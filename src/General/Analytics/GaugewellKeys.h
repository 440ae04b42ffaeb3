#pragma once

#include "Platform/Foundation/NSData.h"

// The two AES-128 keys of the publisher's analytics receivers, which the build
// supplies (the ZUN_GAUGEWELL_BATCH_KEY and ZUN_GAUGEWELL_CAMPAIGN_KEY settings;
// see docs/sdk-analytics.md). Kept out of the program's plain text and built
// when asked for. Never log them.
class GaugewellKeys {
public:
    // 16 bytes each when the settings are well formed.
    static NSData batchKey();
    static NSData campaignKey();
};
