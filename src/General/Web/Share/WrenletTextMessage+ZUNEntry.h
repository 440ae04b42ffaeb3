#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

class ZUNWrenletMessageEntryData;

// The bodies of the chat text messages that carry shares.

// {"type": "entry", "text": the brief when it is a non-empty text, else "",
//  "entry-data": the entry payload's JSON object (all five keys, null for
//  absent values) when there is a payload}.
std::string WrenletTextMessage_jsonTextWithEntryData(const std::shared_ptr<ZUNWrenletMessageEntryData>& entryData,
                                                     const Json& brief);
// {"type": "text", "text": text}.
std::string WrenletTextMessage_jsonTextWithText(const std::string& text);
