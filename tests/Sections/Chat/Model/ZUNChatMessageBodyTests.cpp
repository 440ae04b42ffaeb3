#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "PlatformTest.h"
#include "Sections/Chat/Model/WrenletConversation+ZUN.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversation.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

// A stored message of the given kind with this content; an image message
// carries an image element of the given size.
std::shared_ptr<WrenletMessage> chatBodyMessage(const std::optional<std::string>& content, unsigned type = 1,
                                                int width = 0, int height = 0) {
    XMPPMessageVersioningMessageRecord record;
    record.type = type;
    record.body = content;
    record.userJID = "me@chat.test";
    record.chatJID = "peer@chat.test";
    record.stanzaXML = "<message id='m1'><image xmlns='urn:qwds:wrenlet' width='" + std::to_string(width) +
                       "' height='" + std::to_string(height) + "'>https://files.test/a.png</image></message>";
    record.elementID = "m1";
    record.timestamp = NSDate::dateWithTimeIntervalSince1970(1500000000.5);
    return WrenletMessage::messageWithCoreDataObject(record);
}

std::shared_ptr<WrenletTextMessage> chatBodyText(const std::optional<std::string>& content) {
    return WrenletMessage_asTextMessage(chatBodyMessage(content));
}

}  // namespace

using ZUNChatMessageBodyTest = PlatformTest;

TEST_F(ZUNChatMessageBodyTest, BuiltBodiesReadBack) {
    const Json emoticon = Json::parse(WrenletTextMessage_jsonTextWithEmoticonName("revav", 3, "wink"));
    EXPECT_EQ(emoticon,
              (Json{{"type", "emoticon"}, {"text", "[wink]"}, {"emoticon-data", {{"sub-type", "revav"}, {"id", 3}}}}));
    EXPECT_EQ(Json::parse(WrenletTextMessage_jsonTextWithEmoticonName("revav", 3, ""))["text"], "[表情]");
    EXPECT_EQ(WrenletTextMessage_jsonTextWithText("a").find(' '), std::string::npos);
    EXPECT_EQ(WrenletImageMessage_compatibleText(), "{\"type\" : \"image\", \"text\" : \"[图片]\"}");

    struct Case {
        std::string body;
        std::string type;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {WrenletTextMessage_jsonTextWithText("hello"), "text", "hello"},
        {WrenletTextMessage_jsonTextWithEmoticonName("revav", 3, "wink"), "emoticon", "[wink]"},
        {WrenletTextMessage_jsonTextWithEntryData(nullptr, Json("")), "entry-", std::nullopt},
        // On a plain text message the image body is text, still with its preview.
        {WrenletImageMessage_compatibleText(), "text", "[图片]"},
        {R"({"type":"vote","text":"v"})", "vote", "v"},
        {R"({"type":"","text":5})", "text", std::nullopt},
        {R"({"text":"t"})", "text", "t"},
        {R"(["type","text"])", "text", std::nullopt},
        {R"("text")", "text", std::nullopt},
        {"plain words", "text", std::nullopt},
        {"", "text", std::nullopt},
        {R"({"type":"text","text":"a")", "text", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto message = chatBodyText(c.body);
        ASSERT_TRUE(message);
        EXPECT_EQ(WrenletTextMessage_messageType(*message), c.type) << c.body;
        EXPECT_EQ(WrenletTextMessage_messageText(*message), c.text) << c.body;
        EXPECT_EQ(WrenletTextMessage_brief(*message), c.text) << c.body;
        EXPECT_EQ(WrenletTextMessage_emoticon(*message) != nullptr, c.type == "emoticon") << c.body;
    }
    EXPECT_EQ(WrenletTextMessage_messageTypeInternal(*chatBodyText(std::nullopt)), std::nullopt);
    EXPECT_EQ(WrenletTextMessage_messageTypeInternal(*chatBodyText("{}")), std::nullopt);
}

// Flat bodies of plain strings are read without the general JSON reader;
// every body reads as that reader reads it: the same text and type, the same
// refusals.
TEST_F(ZUNChatMessageBodyTest, BodiesReadAsTheJSONReaderReadsThem) {
    const std::string bodies[] = {
        R"({"type":"text","text":"#1 今晚八点见，don't be late!"})",
        " \t\r\n{ \"text\" : \"a b\" ,\n\"type\":\"text\" } \n",
        R"({"text":"first","text":"second"})",
        R"({})",
        R"({"text":""})",
        R"({"text":"tab\tquote\" \u4e2d"})",
        R"({"text":"x","n":1})",
        R"({"text":"x","more":{"a":"b"}})",
        R"({"text":"x",})",
        R"({"text":"x"} trailing)",
        R"({"text":"x")",
        R"({"text" "x"})",
        R"(["text","x"])",
        "\xEF\xBB\xBF{\"text\":\"after a byte-order mark\"}",
        "{\"text\":\"bad \xC3\x28 byte\"}",
        "{\"text\":\"surrogate \xED\xA0\x80\"}",
        "{\"text\":\"control \x01\"}",
        "{\"text\":\"del \x7F and \xF0\x9F\x98\x80\"}",
    };
    // The reader takes eight bytes at a time: an escape, a control character,
    // the edges of the escaped range (space, DEL), a non-ASCII character and
    // the closing quote at every place of a longer text.
    std::vector<std::string> placed(std::begin(bodies), std::end(bodies));
    const std::string plain = "abcdefghijklmnopqrstuvwx";
    for (const std::string special : {"\\\"", "\\n", "\x01", "\x1F", " ", "\x7F", "中", "\"", "\\"}) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            placed.push_back("{\"type\":\"" + plain.substr(0, at % 9) + "\",\"text\":\"" + plain.substr(0, at) +
                             special + plain.substr(at) + "\"}");
        }
    }
    for (const auto& body : placed) {
        const auto general = NSJSONSerialization::JSONObjectWithData(body);
        const auto field = [&](const char* key) -> std::optional<std::string> {
            if (!general || !general->is_object()) return std::nullopt;
            const auto it = general->find(key);
            if (it == general->end() || !it->is_string() || it->get_ref<const std::string&>().empty())
                return std::nullopt;
            return it->get<std::string>();
        };
        const auto message = chatBodyText(body);
        EXPECT_EQ(WrenletTextMessage_messageText(*message), field("text")) << body;
        EXPECT_EQ(WrenletTextMessage_messageType(*message), field("type").value_or("text")) << body;
    }
}

TEST_F(ZUNChatMessageBodyTest, ImageBodiesNeedAnImageMessageWithASize) {
    const auto& body = WrenletImageMessage_compatibleText();
    struct Case {
        unsigned kind;
        int width, height;
        bool valid;
    };
    for (const Case c : {Case{2, 40, 30, true}, Case{2, 0, 30, true}, Case{2, 0, 0, false}, Case{1, 40, 30, false}}) {
        const auto message = chatBodyMessage(body, c.kind, c.width, c.height);
        EXPECT_EQ(WrenletImageMessage_zun_isValid(message), c.valid) << c.kind << " " << c.width;
        EXPECT_EQ(WrenletTextMessage_messageType(*WrenletMessage_asTextMessage(message)), c.valid ? "image" : "text");
        EXPECT_EQ(WrenletMessage_asImageMessage(message) != nullptr, c.kind == 2);
    }
    EXPECT_FALSE(WrenletImageMessage_zun_isValid(nullptr));
    // No download started: nothing is in the memory cache.
    const auto image = WrenletMessage_asImageMessage(chatBodyMessage(body, 2, 4, 4));
    EXPECT_EQ(WrenletImageMessage_zun_image(*image), nullptr);
}

TEST_F(ZUNChatMessageBodyTest, EntryBodiesShowByTheirCardStyle) {
    struct Case {
        Json payload;
        std::string type;
    };
    const Case cases[] = {
        {{{"title", "T"}, {"style", "circle"}}, "entry-circle"},
        {{{"title", "T"}, {"style", "square"}}, "entry-square"},
        {{{"title", "T"}, {"style", "wide"}}, "entry-wide"},
        {{{"title", "T"}}, "entry-"},
        {{{"title", "T"}, {"style", 4}}, "entry-"},
        {Json::object(), "entry-"},
        {Json::array({1}), "entry-"},
        {"circle", "entry-"},
    };
    for (const auto& c : cases) {
        const Json body = {{"type", "entry"}, {"text", "b"}, {"entry-data", c.payload}};
        const auto message = chatBodyText(body.dump());
        EXPECT_EQ(WrenletTextMessage_messageType(*message), c.type) << c.payload.dump();
        const bool hasPayload = c.payload.is_object() && !c.payload.empty();
        EXPECT_EQ(WrenletTextMessage_asEntryData(*message) != nullptr, hasPayload) << c.payload.dump();
    }

    // A payload built by the share screen reads back field for field.
    auto sent = std::make_shared<ZUNWrenletMessageEntryData>();
    sent->title = "Card";
    sent->style = "circle";
    sent->entry = Json{{"type", "article"}, {"params", {{"id", "7"}}}};
    const auto message = chatBodyText(WrenletTextMessage_jsonTextWithEntryData(sent, Json("look")));
    const auto read = WrenletTextMessage_asEntryData(*message);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*sent));
    EXPECT_EQ(WrenletTextMessage_brief(*message), "look");
}

TEST_F(ZUNChatMessageBodyTest, APayloadIsParsedOncePerMessageObject) {
    const auto message = chatBodyText(R"({"type":"entry","text":"","entry-data":{"style":"square"}})");
    const auto first = WrenletTextMessage_asEntryData(*message);
    ASSERT_TRUE(first);
    EXPECT_EQ(WrenletTextMessage_asEntryData(*message), first);
    EXPECT_EQ(WrenletTextMessage_data(*message), first);
    // Reading the display type uses the same cached payload.
    first->style = "circle";
    EXPECT_EQ(WrenletTextMessage_messageType(*message), "entry-circle");
    // Another object of the same stored message parses its own.
    EXPECT_EQ(WrenletTextMessage_messageType(*chatBodyText(*message->content())), "entry-square");
}

TEST_F(ZUNChatMessageBodyTest, StickersAreLookedUpByPackAndIndex) {
    const auto pack = ZUNEmojiDataManager::manager()->emoticonEmojis().front();
    struct Case {
        Json data;
        bool found;
    };
    const Case cases[] = {
        {{{"sub-type", pack->name()}, {"id", 1}}, true},
        {{{"sub-type", pack->name()}, {"id", 1.9}}, true},
        {{{"sub-type", pack->name()}, {"id", "1"}}, false},
        {{{"sub-type", pack->name()}, {"id", 100000}}, false},
        {{{"sub-type", "nope"}, {"id", 1}}, false},
        {{{"sub-type", ""}, {"id", 1}}, false},
        {{{"id", 1}}, false},
        {Json::object(), false},
        {Json::array(), false},
    };
    for (const auto& c : cases) {
        const Json body = {{"type", "emoticon"}, {"text", "[x]"}, {"emoticon-data", c.data}};
        EXPECT_EQ(WrenletTextMessage_emoticon(*chatBodyText(body.dump())) != nullptr, c.found) << c.data.dump();
    }
}

TEST_F(ZUNChatMessageBodyTest, ConversationIdentifierJoinsBothBareAddresses) {
    XMPPMessageVersioningConversationRecord record;
    record.userJID = "me@chat.test/phone";
    record.chatJID = "peer@chat.test";
    const auto conversation = WrenletConversation::conversationWithCoreDataObject(record);
    EXPECT_EQ(WrenletConversation_zun_identifier(*conversation), "me@chat.testpeer@chat.test");
    EXPECT_EQ(WrenletConversation_zun_identifierWithChatAcount(WrenletAccount::accountWithUser("peer", "chat.test"),
                                                               WrenletAccount::accountWithUser("me", "chat.test")),
              WrenletConversation_zun_identifier(*conversation));
}

TEST_F(ZUNChatMessageBodyTest, MessageModelCopiesItsSender) {
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->nickname = "Ann";
    ZUNChatMessageModel model;
    model.setChatUser(user);
    user->nickname = "Bob";
    EXPECT_EQ(model.chatUser()->nickname, "Ann");
    EXPECT_EQ(model.timeStamp(), 0);
    model.setMessage(chatBodyMessage("x"));
    EXPECT_DOUBLE_EQ(model.timeStamp(), 1500000000.5);
}
