// A stored chat stanza read back into a message object. The first byte picks
// the record's message type (low two bits: text, image, group action, other)
// and its direction and conversation type; the rest is the stored text.
// Checks: a stanza that reads back writes a text that reads back equal; its
// version is read from decimal digits only (the one reader of versions); the
// message object never names a local file for a stanza that is not the
// user's own, and never an image address outside HTTPS.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletGroupAction.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool configured = [] {
        QWDSFilePickerConfig::setDeployment({"https://files.example", ""});
        return true;
    }();
    (void)configured;
    if (size < 1) return 0;
    const unsigned flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto stanza = XMPPMessageVersioningStanzaFromStoredString(text);
    if (stanza) {
        const auto again = XMPPMessageVersioningStanzaFromStoredString(stanza->XMLString());
        ZUN_FUZZ_CHECK(again != nullptr);
        ZUN_FUZZ_CHECK(again->XMLString() == stanza->XMLString());
        // A version is read only from decimal digits, and is their value.
        if (const auto version = XMPPMessageVersioningStanzaVersion(*stanza)) {
            const std::string digits = stanza->elementForName("version", "urn:qwds:msgver")->stringValue();
            ZUN_FUZZ_CHECK(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos);
            ZUN_FUZZ_CHECK(*version >= 0);
            const auto significant = digits.find_first_not_of('0');
            ZUN_FUZZ_CHECK(std::to_string(*version) ==
                           (significant == std::string::npos ? std::string("0") : digits.substr(significant)));
        }
    }

    static const unsigned kTypes[] = {XMPPMessageTypeText, XMPPMessageTypeImage, XMPPMessageTypeGroupAction, 7};
    XMPPMessageVersioningMessageRecord record;
    record.type = kTypes[flags & 3];
    record.outgoing = (flags & 4) != 0;
    record.forwarded = (flags & 8) != 0;
    record.conversationType = (flags & 16) ? XMPPConversationTypeGroupChat : XMPPConversationTypeChat;
    record.userJID = "me@chat.example";
    record.chatJID = "peer@chat.example";
    record.elementID = "id";
    record.body = "body";
    record.timestamp = NSDate::dateWithTimeIntervalSince1970(1);
    record.stanzaXML = text;
    const auto message = WrenletMessage::messageWithCoreDataObject(record);
    ZUN_FUZZ_CHECK(message != nullptr);
    ZUN_FUZZ_CHECK(message->fromAccount() != nullptr);
    (void)message->isEqualToMessage(message);
    if (const auto image = std::dynamic_pointer_cast<WrenletImageMessage>(message)) {
        (void)image->imageSize();
        if (const auto url = image->imageURL()) {
            if (url->isFileURL()) {
                ZUN_FUZZ_CHECK(record.outgoing && !record.forwarded);
            } else {
                ZUN_FUZZ_CHECK(url->absoluteString().rfind("https://", 0) == 0);
            }
        }
    }
    if (const auto action = std::dynamic_pointer_cast<WrenletGroupAction>(message)) {
        ZUN_FUZZ_CHECK(action->actionType() <= WrenletGroupActionTypeDestroy);
    }
    if (stanza) XMPPMessageStripLocalImage(*stanza);
    return 0;
}
