/*
 * Pins how a web page's share payload is read, kept and turned into two other forms: the channels
 * of the share sheet and the JSON body of a chat message. Each test builds its model from a
 * dictionary through one helper and checks what comes out. For a card, data flows from the
 * dictionary into the payload, then into a smaller entry model, which is joined with the payload's
 * brief to make the message text. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "General/Web/Share/WrenletTextMessage+ZUNEntry.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Support/Model/JSONAdapter.h"

namespace {
// Gives a model for a JSON object, even an empty one, and null for an array or a bare string.
std::shared_ptr<ZUNShareWebPageModel> sharePayload(const Json& dictionary) {
    return ZUNShareWebPageModel::modelWithDictionary(dictionary);
}
}  // namespace

TEST(ZUNSharePayload, AMinimalPayloadReadsAndWritesAllTenKeys) {
    auto data = sharePayload({{"title", "T"}, {"url", "https://x.test/a"}, {"icon", "https://x.test/i.png"}});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->titleText(), "T");
    EXPECT_EQ(data->urlText(), "https://x.test/a");
    // A key absent from the input is held as JSON null, not as an empty string or array.
    for (const Json* empty : {&data->content, &data->allowedPlatforms, &data->entry, &data->style, &data->from,
                              &data->callback, &data->brief}) {
        EXPECT_TRUE(empty->is_null());
    }
    // Writing keeps the null members: three keys go in and ten come out, so the result does not
    // tell an absent key from one that was given as null.
    const Json written = data->JSONDictionary();
    EXPECT_EQ(written.size(), 10u);
    const Json expected = {{"title", "T"},
                           {"url", "https://x.test/a"},
                           {"icon", "https://x.test/i.png"},
                           {"content", nullptr},
                           {"allowed_platforms", nullptr},
                           {"entry", nullptr},
                           {"style", nullptr},
                           {"from", nullptr},
                           {"callback", nullptr},
                           {"brief", nullptr}};
    EXPECT_EQ(written, expected);
}

TEST(ZUNSharePayload, ValuesAreKeptAsGivenAndOnlyNonEmptyTextsAreRead) {
    // The braces {1, 2} build a JSON array, so title and icon both have the wrong type here, while
    // content has the right type but no characters.
    auto data = sharePayload({{"title", 12}, {"content", ""}, {"icon", {1, 2}}, {"unknown", "x"}});
    ASSERT_TRUE(data) << "no type checks while reading";
    // The raw member still holds the number 12; the text accessor on the next line is what filters
    // by type and length.
    EXPECT_EQ(data->title, 12);
    EXPECT_FALSE(data->titleText());
    EXPECT_FALSE(data->contentText());
    EXPECT_FALSE(data->iconText());
    EXPECT_FALSE(sharePayload(Json::array()));
    EXPECT_FALSE(sharePayload("share"));
}

TEST(ZUNSharePayload, AllowedPlatformsChooseTheSheetsChannels) {
    struct Row {
        const char* name;
        Json dictionary;
        // No value means the payload sets no limit on the channels, which is different from an
        // empty list.
        std::optional<std::vector<std::string>> channels;
        bool friendTarget;
    };
    // The friend target is offered when there is no limit or when the list names "friend". In the
    // "both" row the number 3 is dropped, so three elements give two channels.
    const std::vector<Row> rows = {
        {"missing", Json::object(), std::nullopt, true},
        {"empty", {{"allowed_platforms", Json::array()}}, std::nullopt, true},
        {"not an array", {{"allowed_platforms", "wechat_friends"}}, std::nullopt, true},
        {"wechat only", {{"allowed_platforms", {"wechat_friends"}}}, std::vector<std::string>{"wechat_friends"}, false},
        {"friend only", {{"allowed_platforms", {"friend"}}}, std::vector<std::string>{"friend"}, true},
        {"both",
         {{"allowed_platforms", {"wechat_friends", "friend", 3}}},
         std::vector<std::string>{"wechat_friends", "friend"},
         true},
        {"camel-case key is not read", {{"allowedPlatforms", {"wechat_friends"}}}, std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto data = sharePayload(row.dictionary);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->sheetChannels(), row.channels);
        EXPECT_EQ(data->offersFriendTarget(), row.friendTarget);
    }
}

TEST(ZUNSharePayload, TheEntryPayloadKeepsOnlyWhatTheCardShows) {
    const Json entry = {{"type", "user-homepage"}, {"params", {{"uid", "42"}}}};
    auto data = sharePayload({{"title", "T"},
                              {"content", "C"},
                              {"icon", "https://x.test/i.png"},
                              {"style", "circle"},
                              {"entry", entry},
                              {"url", "https://x.test/a"},
                              {"callback", "shared"},
                              {"brief", "B"},
                              {"from", "user-homepage"},
                              {"allowed_platforms", {"friend"}}});
    // Ten keys go in and five survive: url, callback, brief, from and allowed_platforms stay
    // behind with the page.
    auto entryData = data->transferToWrenletMessageEntryDataModel();
    ASSERT_TRUE(entryData);
    EXPECT_EQ(JSONAdapter::JSONDictionaryFromModel(*entryData), (Json{{"title", "T"},
                                                                      {"content", "C"},
                                                                      {"icon", "https://x.test/i.png"},
                                                                      {"style", "circle"},
                                                                      {"entry", entry}}));

    // Any style other than "circle" is the square card; it travels unchanged.
    auto capitalised = sharePayload({{"style", "Circle"}})->transferToWrenletMessageEntryDataModel();
    EXPECT_EQ(capitalised->style, "Circle");
}

TEST(ZUNSharePayload, ChatBodiesOfACardAndOfAMessage) {
    // The brief is not part of the entry data, so it has to be passed beside it to become the
    // message's text.
    auto withBrief = sharePayload({{"title", "T"}, {"brief", "B"}, {"style", "square"}});
    EXPECT_EQ(
        Json::parse(WrenletTextMessage_jsonTextWithEntryData(withBrief->transferToWrenletMessageEntryDataModel(),
                                                             withBrief->brief)),
        (Json{{"type", "entry"},
              {"text", "B"},
              {"entry-data",
               {{"title", "T"}, {"content", nullptr}, {"icon", nullptr}, {"style", "square"}, {"entry", nullptr}}}}));

    // Null, empty and non-string briefs all give an empty text. Without entry data the
    // "entry-data" key is left out altogether, not written as null.
    for (const Json& brief : {Json(), Json(""), Json(5)}) {
        const Json body = Json::parse(WrenletTextMessage_jsonTextWithEntryData(nullptr, brief));
        EXPECT_EQ(body, (Json{{"type", "entry"}, {"text", ""}})) << brief.dump();
    }
    // Quotes must be escaped and outer spaces kept, so parsing the body gives back the exact
    // input.
    EXPECT_EQ(Json::parse(WrenletTextMessage_jsonTextWithText("  hi \"x\" ")),
              (Json{{"type", "text"}, {"text", "  hi \"x\" "}}));
}
