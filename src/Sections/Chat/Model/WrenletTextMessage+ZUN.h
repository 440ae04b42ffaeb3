#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Web/Share/WrenletTextMessage+ZUNEntry.h"

class NSObject;
class UIImage;
class WrenletImageMessage;
class WrenletMessage;
class WrenletTextMessage;
class ZUNWrenletMessageEntryData;

// How the app reads and writes the bodies of its chat messages. Every message
// the app sends carries a small JSON object as its content:
//   {"type": "text" | "emoticon" | "entry" | "image",
//    "text": what lists show as the preview,
//    "emoticon-data": {"sub-type": pack name, "id": index}   (stickers),
//    "entry-data": the card's payload                        (entries)}
// Bodies come from peers, so every reader takes any content (not JSON, not
// an object, keys of the wrong type) and falls back instead of failing.
//
// Not thread-safe, like the messages themselves: called on the thread that
// holds the message (the screens: the main thread); nothing here locks.

// The message itself when it is a text message (image messages included).
std::shared_ptr<WrenletTextMessage> WrenletMessage_asTextMessage(const std::shared_ptr<WrenletMessage>& message);
// The message itself when it is an image message.
std::shared_ptr<WrenletImageMessage> WrenletMessage_asImageMessage(const std::shared_ptr<WrenletMessage>& message);

// Display types: what a cell shows a message as. An entry body is shown by
// its card's style ("entry-" + style); other bodies under their own "type",
// also types this build does not know (the cell then shows them as text).
const std::string& WrenletTextMessage_textType();              // "text"
const std::string& WrenletTextMessage_emoticonType();          // "emoticon"
const std::string& WrenletTextMessage_entryType();             // "entry" (a body type, never shown as such)
const std::string& WrenletTextMessage_circleStyleEntryType();  // "entry-circle"
const std::string& WrenletTextMessage_squareStyleEntryType();  // "entry-square"
const std::string& WrenletImageMessage_imageType();            // "image"

// The display type the body gives, none when it gives none: content that is
// not a JSON object, a missing or empty "type", or "image" on a message that
// is not a valid image message.
std::optional<std::string> WrenletTextMessage_messageTypeInternal(const WrenletTextMessage& message);
// The same, "text" when the body gives none.
std::string WrenletTextMessage_messageType(const WrenletTextMessage& message);
// The body's "text" when it is a non-empty string.
std::optional<std::string> WrenletTextMessage_messageText(const WrenletTextMessage& message);
// The preview lists show: the same as messageText.
std::optional<std::string> WrenletTextMessage_brief(const WrenletTextMessage& message);

// The value cached on the message object (its parsed entry payload).
std::shared_ptr<NSObject> WrenletTextMessage_data(const WrenletTextMessage& message);
void WrenletTextMessage_setData(WrenletTextMessage& message, std::shared_ptr<NSObject> data);

// {"type": "emoticon", "text": "[tag]" (or "[表情]" for an empty tag),
//  "emoticon-data": {"sub-type": packName, "id": index}}.
std::string WrenletTextMessage_jsonTextWithEmoticonName(const std::string& packName, std::int64_t index,
                                                        const std::string& tag);
// The sticker the body names: the first sticker pack of that name, at "id".
std::shared_ptr<UIImage> WrenletTextMessage_emoticon(const WrenletTextMessage& message);

// The card payload of an entry body; parsed once per message object.
std::shared_ptr<ZUNWrenletMessageEntryData> WrenletTextMessage_asEntryData(WrenletTextMessage& message);
