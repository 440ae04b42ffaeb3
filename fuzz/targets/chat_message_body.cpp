// The body of a chat message as a peer sends it (any text). The first byte
// picks the message kind (bit 0: image message) and whether the image has a
// size (bit 1); the rest is the content.
// Checks: reading never fails; the display type is never empty and is
// "image" only on an image message with a size, and never the bare "entry";
// a preview is never empty; a payload is parsed once per message object; on a
// text message the text is the general JSON reader's "text" string.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned flags = data[0];
    XMPPMessageVersioningMessageRecord record;
    record.type = (flags & 1) ? 2 : 1;
    record.body = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    record.userJID = "me@chat.test";
    record.chatJID = "peer@chat.test";
    record.stanzaXML =
        (flags & 2) ? "<message><image xmlns='urn:qwds:wrenlet' width='3' height='2'/></message>" : "<message/>";
    const auto message = WrenletMessage_asTextMessage(WrenletMessage::messageWithCoreDataObject(record));
    ZUN_FUZZ_CHECK(message != nullptr);

    const std::string type = WrenletTextMessage_messageType(*message);
    ZUN_FUZZ_CHECK(!type.empty());
    if (type == WrenletImageMessage_imageType()) ZUN_FUZZ_CHECK(WrenletImageMessage_zun_isValid(message));
    const auto text = WrenletTextMessage_messageText(*message);
    ZUN_FUZZ_CHECK(!text || !text->empty());
    ZUN_FUZZ_CHECK(WrenletTextMessage_brief(*message) == text);
    if (!(flags & 1)) {
        // Flat bodies of plain strings skip the general reader: the same text either way.
        const auto general = NSJSONSerialization::JSONObjectWithData(*record.body);
        std::optional<std::string> expected;
        if (general && general->is_object()) {
            const auto it = general->find("text");
            if (it != general->end() && it->is_string() && !it->get_ref<const std::string&>().empty())
                expected = it->get<std::string>();
        }
        ZUN_FUZZ_CHECK(text == expected);
    }

    const auto entryData = WrenletTextMessage_asEntryData(*message);
    ZUN_FUZZ_CHECK(WrenletTextMessage_asEntryData(*message) == entryData);
    ZUN_FUZZ_CHECK(type != WrenletTextMessage_entryType());
    (void)WrenletTextMessage_emoticon(*message);
    return 0;
}
