#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformUTF8.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Support/Model/JSONAdapter.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

const char kChatBodyDataKey = 0;
const char kChatBodyObjectKey = 0;

// A message's body read as JSON, kept on the message with the text it was
// read from: a list asks for its type, text and payload again and again.
struct ChatParsedBody {
    std::string content;
    std::optional<Json> body;
};

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A string's text, from just past its opening quote to its closing one (pos
// is left past it); none where it holds an escape or a control character.
std::optional<std::string_view> plainJsonString(std::string_view text, size_t& pos) {
    const size_t start = pos;
    // Eight bytes at a time while none of them is a quote, a backslash or a
    // control character; the bytes from the first such block on one by one.
    while (pos + 8 <= text.size()) {
        const std::uint64_t eight = PlatformUTF8::loadWord(text.data() + pos);
        if (PlatformUTF8::wordHasByteBelow(eight, 0x20) || PlatformUTF8::wordHasByte(eight, '"') ||
            PlatformUTF8::wordHasByte(eight, '\\'))
            break;
        pos += 8;
    }
    for (; pos < text.size(); ++pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '"') return text.substr(start, pos++ - start);
        if (c == '\\' || c < 0x20) return std::nullopt;
    }
    return std::nullopt;
}

// The body as this app's clients write it: one flat object of strings without
// escapes ({"type":"text","text":"…"}), read without the general parser, to
// the same value. None for anything else (escapes, numbers, nesting, broken
// UTF-8, a byte-order mark), which the general parser reads or refuses.
std::optional<Json> flatStringObject(std::string_view text) {
    size_t pos = 0;
    const auto skipSpace = [&] {
        while (pos < text.size() && isJsonSpace(text[pos])) ++pos;
    };
    const auto take = [&](char c) {
        skipSpace();
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };
    if (!take('{')) return std::nullopt;
    Json object = Json::object();
    skipSpace();
    if (pos < text.size() && text[pos] == '}') {
        ++pos;
    } else {
        while (true) {
            if (!take('"')) return std::nullopt;
            const auto key = plainJsonString(text, pos);
            if (!key || !take(':') || !take('"')) return std::nullopt;
            const auto value = plainJsonString(text, pos);
            if (!value) return std::nullopt;
            object[std::string(*key)] = std::string(*value);  // a repeated key: the last one counts
            if (take(',')) continue;
            if (take('}')) break;
            return std::nullopt;
        }
    }
    skipSpace();
    // Outside the strings every byte is ASCII: checking the whole text checks them.
    if (pos != text.size() || !isValidUTF8(text)) return std::nullopt;
    return object;
}

// The body as a JSON object; none for empty content or anything else. The
// object lives as long as the message keeps its content.
const Json* chatBodyObject(const WrenletTextMessage& message) {
    const auto& content = message.content();
    if (!content || content->empty()) return nullptr;
    const auto cached = message.associatedObject(&kChatBodyObjectKey);
    if (const auto* parsed = std::any_cast<std::shared_ptr<const ChatParsedBody>>(&cached);
        parsed && *parsed && (*parsed)->content == *content) {
        return (*parsed)->body ? &*(*parsed)->body : nullptr;
    }
    auto parsed = std::make_shared<ChatParsedBody>();
    parsed->content = *content;
    auto body = flatStringObject(*content);
    if (!body) body = NSJSONSerialization::JSONObjectWithData(std::string_view(*content));
    if (body && body->is_object()) parsed->body = std::move(body);
    const Json* answer = parsed->body ? &*parsed->body : nullptr;
    // Messages are snapshots: caching what their content reads as changes
    // nothing they show.
    const_cast<WrenletTextMessage&>(message).setAssociatedObject(&kChatBodyObjectKey,
                                                                 std::shared_ptr<const ChatParsedBody>(parsed));
    return answer;
}

std::optional<std::string> chatBodyText(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    auto text = it->get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::shared_ptr<WrenletTextMessage> WrenletMessage_asTextMessage(const std::shared_ptr<WrenletMessage>& message) {
    return std::dynamic_pointer_cast<WrenletTextMessage>(message);
}

std::shared_ptr<WrenletImageMessage> WrenletMessage_asImageMessage(const std::shared_ptr<WrenletMessage>& message) {
    return std::dynamic_pointer_cast<WrenletImageMessage>(message);
}

const std::string& WrenletTextMessage_textType() {
    static const std::string type = "text";
    return type;
}

const std::string& WrenletTextMessage_emoticonType() {
    static const std::string type = "emoticon";
    return type;
}

const std::string& WrenletTextMessage_entryType() {
    static const std::string type = "entry";
    return type;
}

const std::string& WrenletTextMessage_circleStyleEntryType() {
    static const std::string type = "entry-circle";
    return type;
}

const std::string& WrenletTextMessage_squareStyleEntryType() {
    static const std::string type = "entry-square";
    return type;
}

std::optional<std::string> WrenletTextMessage_messageTypeInternal(const WrenletTextMessage& message) {
    const auto body = chatBodyObject(message);
    if (!body) return std::nullopt;
    auto type = chatBodyText(*body, "type");
    if (!type) return std::nullopt;
    if (*type == WrenletImageMessage_imageType()) {
        if (!WrenletImageMessage_zun_isValid(&message)) return std::nullopt;
        return type;
    }
    if (*type == WrenletTextMessage_entryType()) {
        // Reading the payload caches it on the object; the message is not
        // changed otherwise.
        const auto entryData = WrenletTextMessage_asEntryData(const_cast<WrenletTextMessage&>(message));
        const auto style = entryData ? ZUNShareBaseModel::validText(entryData->style) : std::nullopt;
        return "entry-" + style.value_or("");
    }
    return type;
}

std::string WrenletTextMessage_messageType(const WrenletTextMessage& message) {
    return WrenletTextMessage_messageTypeInternal(message).value_or(WrenletTextMessage_textType());
}

std::optional<std::string> WrenletTextMessage_messageText(const WrenletTextMessage& message) {
    const auto body = chatBodyObject(message);
    return body ? chatBodyText(*body, "text") : std::nullopt;
}

std::optional<std::string> WrenletTextMessage_brief(const WrenletTextMessage& message) {
    return WrenletTextMessage_messageText(message);
}

std::shared_ptr<NSObject> WrenletTextMessage_data(const WrenletTextMessage& message) {
    const auto value = message.associatedObject(&kChatBodyDataKey);
    if (!value.has_value()) return nullptr;
    const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&value);
    return object ? *object : nullptr;
}

void WrenletTextMessage_setData(WrenletTextMessage& message, std::shared_ptr<NSObject> data) {
    message.setAssociatedObject(&kChatBodyDataKey, std::move(data));
}

std::string WrenletTextMessage_jsonTextWithEmoticonName(const std::string& packName, std::int64_t index,
                                                        const std::string& tag) {
    const Json body = {{"type", WrenletTextMessage_emoticonType()},
                       {"text", tag.empty() ? std::string("[表情]") : "[" + tag + "]"},
                       {"emoticon-data", {{"sub-type", packName}, {"id", index}}}};
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::shared_ptr<UIImage> WrenletTextMessage_emoticon(const WrenletTextMessage& message) {
    const auto body = chatBodyObject(message);
    if (!body) return nullptr;
    const auto data = body->find("emoticon-data");
    if (data == body->end() || !data->is_object() || data->empty()) return nullptr;
    const auto packName = chatBodyText(*data, "sub-type");
    const auto id = data->find("id");
    if (!packName || id == data->end() || !JsonNumber::isNumber(*id)) return nullptr;
    for (const auto& pack : ZUNEmojiDataManager::manager()->emoticonEmojis()) {
        if (pack && pack->name() == *packName) return pack->emoticon(JsonNumber::integerValue(*id));
    }
    return nullptr;
}

std::shared_ptr<ZUNWrenletMessageEntryData> WrenletTextMessage_asEntryData(WrenletTextMessage& message) {
    if (auto cached = std::dynamic_pointer_cast<ZUNWrenletMessageEntryData>(WrenletTextMessage_data(message)))
        return cached;
    const auto body = chatBodyObject(message);
    if (!body) return nullptr;
    const auto data = body->find("entry-data");
    if (data == body->end() || !data->is_object() || data->empty()) return nullptr;
    NSErrorPtr error;
    auto entryData = JSONAdapter::modelOfClass<ZUNWrenletMessageEntryData>(*data, &error);
    if (error || !entryData) return nullptr;
    WrenletTextMessage_setData(message, entryData);
    return entryData;
}
