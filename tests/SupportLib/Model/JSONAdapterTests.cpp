/*
 * Maps JSON to model objects and back through JSONAdapter, using a handful of small model classes
 * declared first. Each class builds one static description that ties its members to key paths and,
 * where needed, to a transformer; the adapter reads that description to fill a model, to write a
 * dictionary, to copy and to compare. The tests pin down the difference between an absent key, a
 * null and a value of the wrong kind, and which of these fail a whole model. Later tests cover
 * choosing a subclass per dictionary, the lenient transformers, and the use of descriptions while
 * the process exits.
 */
#include "Support/Model/JSONAdapter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"

namespace {

// The pattern the other models here follow: a static modelClass() for code that knows the type,
// and a virtual jsonModelClass() for code that holds only a JSONModel reference. A property given
// without a key path uses its own name as the key.
class TestImage : public JSONModel {
public:
    std::string url;
    std::int64_t width = 0;
    static const JSONModelClass& modelClass() {
        // A local static is built on the first call and the same object is returned from then on.
        // Identity matters, since the class chooser further down hands out the addresses of these
        // descriptions.
        static const JSONModelClass& cls = JSONModelClassBuilder<TestImage>("TestImage", nullptr)
                                               .property("url", &TestImage::url)
                                               .property("width", &TestImage::width)
                                               .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// Covers the kinds of plain member: required and optional text, numbers, a flag, a URL, a list and
// raw JSON.
class TestUser : public JSONModel {
public:
    std::string userId;
    std::optional<std::string> nickname;
    // Starts at 7 so that the tests can tell an absent key, which leaves 7, from a null, which
    // gives 0.
    std::int32_t level = 7;
    bool vip = false;
    double score = 0;
    std::optional<NSURL> avatarURL;
    std::vector<std::string> tags;
    Json extra;
    // Mapped with std::nullopt as its key path: it stays listed as a property but is neither read
    // from JSON nor written to it.
    int localOnly = 0;
    static const JSONModelClass& modelClass() {
        // A dotted key path such as profile.level walks through nested objects, on reading as on
        // writing. A transformer as the last argument replaces the reading that the member's type
        // would get by default.
        static const JSONModelClass& cls =
            JSONModelClassBuilder<TestUser>("TestUser", nullptr)
                .property("userId", &TestUser::userId, "user_id")
                .property("nickname", &TestUser::nickname)
                .property("level", &TestUser::level, "profile.level")
                .property("vip", &TestUser::vip, "is_vip", JSONTransformers::booleanTransformer())
                .property("score", &TestUser::score)
                .property("avatarURL", &TestUser::avatarURL, "avatar", JSONTransformers::URLTransformer())
                .property("tags", &TestUser::tags)
                .property("extra", &TestUser::extra)
                .property("localOnly", &TestUser::localOnly, std::nullopt)
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class TestPost : public JSONModel {
public:
    std::string postId;
    // A nested model needs no transformer in the mapping; the member's type says which class to
    // read. It stays null when the JSON has no user.
    std::shared_ptr<TestUser> author;
    std::vector<std::shared_ptr<TestImage>> images;
    std::int64_t likes = 0;
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls = JSONModelClassBuilder<TestPost>("TestPost", nullptr)
                                               .property("postId", &TestPost::postId, "_id")
                                               .property("author", &TestPost::author, "user")
                                               .property("images", &TestPost::images)
                                               .property("likes", &TestPost::likes, "stats.like_count")
                                               .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// A base whose "style" chooses the subclass of each object.
class TestNews : public JSONModel {
public:
    std::string title;
    std::string style;
    // Only declared here, because the body names TestVideoNews, which in turn needs this class
    // complete as its base.
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// Inherits the mappings of its base and moves one of them: title is read from video_title here,
// while the base goes on reading title.
class TestVideoNews : public TestNews {
public:
    std::int64_t duration = 0;
    static const JSONModelClass& modelClass() {
        // Asking for the base's description as an argument makes sure that it is built before this
        // one.
        static const JSONModelClass& cls =
            JSONModelClassBuilder<TestVideoNews>("TestVideoNews", &TestNews::modelClass())
                .property("duration", &TestVideoNews::duration)
                .keyPath("title", "video_title")
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The chooser mentions the subclass only inside the lambda, which runs when a dictionary is
// parsed. Calling TestVideoNews::modelClass() while this static is being built would come back
// into the same initialisation, as that function asks for this description first.
const JSONModelClass& TestNews::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<TestNews>("TestNews", nullptr)
            .property("title", &TestNews::title)
            .property("style", &TestNews::style)
            .classForParsingJSONDictionary([](const Json& dictionary) -> const JSONModelClass* {
                // An absent style becomes an empty text, which the test for articles below sends
                // to the base class.
                const auto style = dictionary.value("style", std::string());
                if (style == "video") return &TestVideoNews::modelClass();
                if (style == "article" || style.empty()) return &TestNews::modelClass();
                // TestImage does not derive from TestNews, so the adapter must turn this answer
                // down; the caller sees the same error code as for the null below.
                if (style == "foreign") return &TestImage::modelClass();
                return nullptr;
            })
            .build();
    return cls;
}

// A transformer that refuses negative numbers.
class TestStrict : public JSONModel {
public:
    std::int64_t count = 0;
    static const JSONModelClass& modelClass() {
        // A reader has three outcomes: a value, nothing without an error (the member becomes
        // empty), and nothing with an error (the model fails). The second function of the
        // transformer stays null, as this model is only read in these tests.
        static const JSONModelClass& cls =
            JSONModelClassBuilder<TestStrict>("TestStrict", nullptr)
                .property("count", &TestStrict::count, "count",
                          JSONTransformer<std::int64_t>{
                              [](const Json& value, NSErrorPtr* error) -> std::optional<std::int64_t> {
                                  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
                                      return value.get<std::int64_t>();
                                  }
                                  if (value.is_null()) return std::nullopt;
                                  // The caller does not see this domain and code. The adapter
                                  // reports an error of its own, JSONAdapterErrorInvalidValue, in
                                  // its own domain.
                                  NSErrorAssign(error, NSError::errorWithDomain("Test", 1));
                                  return std::nullopt;
                              },
                              nullptr})
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// Two members read through "media": one with a lenient reader, one plain.
class TestMediaLinks : public JSONModel {
public:
    std::optional<std::string> playURL;
    std::int64_t width = 0;
    static const JSONModelClass& modelClass() {
        // playURL walks through media with the lenient text reader and width walks through size
        // with the default one, so the same mistake in the JSON can be tried on both.
        static const JSONModelClass& cls =
            JSONModelClassBuilder<TestMediaLinks>("TestMediaLinks", nullptr)
                .property("playURL", &TestMediaLinks::playURL, "media.play_url", JSONTransformers::textTransformer())
                .property("width", &TestMediaLinks::width, "size.width")
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

TEST(JSONAdapterTest, ReadsKeyPathsTransformersAndDefaults) {
    // In nlohmann's brace syntax a list made up only of pairs that start with a text becomes an
    // object, and other lists become arrays. So profile is an object here, while tags and extra
    // are arrays.
    const Json json = {{"user_id", "u1"},
                       {"nickname", "Nick"},
                       {"profile", {{"level", 3}}},
                       {"is_vip", 1},
                       {"score", "2.5"},
                       {"avatar", "https://img.test/a.png"},
                       {"tags", {"a", "b"}},
                       {"extra", {1, 2}},
                       {"localOnly", 9},
                       {"unknown_key", "ignored"}};
    NSErrorPtr error;
    const auto user = JSONAdapter::modelOfClass<TestUser>(json, &error);
    // The message is evaluated only when the check fails, so error is not touched after a
    // successful read.
    ASSERT_TRUE(user) << error->localizedDescription();
    EXPECT_EQ(user->userId, "u1");
    EXPECT_EQ(user->nickname, "Nick");
    EXPECT_EQ(user->level, 3);
    EXPECT_TRUE(user->vip);
    // The score came as the text "2.5"; the default number reader accepts number text.
    EXPECT_DOUBLE_EQ(user->score, 2.5);
    ASSERT_TRUE(user->avatarURL);
    EXPECT_EQ(user->avatarURL->absoluteString(), "https://img.test/a.png");
    EXPECT_EQ(user->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(user->extra, Json({1, 2}));
    EXPECT_EQ(user->localOnly, 0);  // not read from JSON
}

TEST(JSONAdapterTest, PropertyMappingTable) {
    // level and nickname are compared only in rows where maps is true; the failing rows carry
    // fillers there.
    struct Case {
        const char* name;
        Json json;
        bool maps;
        std::int32_t level;
        std::optional<std::string> nickname;
    };
    // Three neighbouring cases differ: an absent key leaves level at 7, a null as the final value
    // sets it to 0, and a null in place of profile ends the walk early and counts as absent,
    // leaving 7. A wrong kind at the end of the path or on the way fails the model, whereas a text
    // that is no URL only leaves avatarURL empty.
    const Case cases[] = {
        {"absent key keeps the initial value", Json::object(), true, 7, std::nullopt},
        {"null reads as empty", {{"profile", {{"level", nullptr}}}, {"nickname", nullptr}}, true, 0, std::nullopt},
        {"null on the way counts as absent", {{"profile", nullptr}}, true, 7, std::nullopt},
        {"number text reads as a number", {{"profile", {{"level", "12"}}}}, true, 12, std::nullopt},
        {"boolean reads as a number", {{"profile", {{"level", true}}}}, true, 1, std::nullopt},
        {"fraction is dropped", {{"profile", {{"level", 4.9}}}}, true, 4, std::nullopt},
        {"array for a number fails", {{"profile", {{"level", {1}}}}}, false, 0, std::nullopt},
        {"number for a text fails", {{"nickname", 5}}, false, 0, std::nullopt},
        {"key path through a text fails", {{"profile", "x"}}, false, 0, std::nullopt},
        {"text element in tags fails", {{"tags", {"a", 1}}}, false, 0, std::nullopt},
        {"URL that is no URL is empty", {{"avatar", "http://[bad"}}, true, 7, std::nullopt},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so an error from an earlier row cannot satisfy the check of a
        // later one.
        NSErrorPtr error;
        const auto user = JSONAdapter::modelOfClass<TestUser>(c.json, &error);
        EXPECT_EQ(user != nullptr, c.maps) << c.name;
        if (user) {
            EXPECT_EQ(user->level, c.level) << c.name;
            EXPECT_EQ(user->nickname, c.nickname) << c.name;
            // Holds for every row that maps: either there is no avatar key or, in the last row,
            // its text does not parse.
            EXPECT_FALSE(user->avatarURL) << c.name;
        } else {
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->domain(), JSONAdapterErrorDomain) << c.name;
        }
    }
}

TEST(JSONAdapterTest, NotAnObjectGivesNoModelAndAnError) {
    // An empty array is refused like the other kinds; it does not count as an object without keys.
    for (const Json& value : {Json(nullptr), Json::array(), Json("text"), Json(3)}) {
        NSErrorPtr error;
        EXPECT_FALSE(JSONAdapter::modelOfClass<TestUser>(value, &error)) << value.dump();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), JSONAdapterErrorNotADictionary);
    }
}

TEST(JSONAdapterTest, NestedModelsAndArraysOfModels) {
    // images holds five elements: two good objects, a null, an object whose url is a number, and a
    // plain text.
    const Json json = {{"_id", "p1"},
                       {"user", {{"user_id", "u9"}}},
                       {"images", {{{"url", "a"}}, nullptr, {{"url", 5}}, "not an object", {{"url", "b"}}}},
                       {"stats", {{"like_count", 12}}}};
    // The error argument can be left out when the reason for a failure is not wanted.
    const auto post = JSONAdapter::modelOfClass<TestPost>(json);
    ASSERT_TRUE(post);
    ASSERT_TRUE(post->author);
    EXPECT_EQ(post->author->userId, "u9");
    // Elements that cannot be mapped are left out; a null stays a null element.
    ASSERT_EQ(post->images.size(), 3u);
    EXPECT_EQ(post->images[0]->url, "a");
    EXPECT_EQ(post->images[1], nullptr);
    // The fifth element moves up to index 2 once the two bad ones are dropped, so positions in the
    // model need not match those in the JSON.
    EXPECT_EQ(post->images[2]->url, "b");
    EXPECT_EQ(post->likes, 12);

    // A nested object that does not fit fails the whole model; so does a
    // non-array for an array of models.
    EXPECT_FALSE(JSONAdapter::modelOfClass<TestPost>(Json{{"user", {{"user_id", 1}}}}));
    // The inner braces make a single object here, not an array holding one, which is why this is
    // the non-array case.
    EXPECT_FALSE(JSONAdapter::modelOfClass<TestPost>(Json{{"images", {{"url", "a"}}}}));
    EXPECT_FALSE(JSONAdapter::modelOfClass<TestPost>(Json{{"user", "text"}}));
}

TEST(JSONAdapterTest, ModelsOfClassFailsTheWholeArray) {
    // count is empty when modelsOfClass must give no result at all; countLeavingOut is the size
    // that the forgiving call returns for the same JSON.
    struct Case {
        const char* name;
        Json json;
        std::optional<std::size_t> count;
        std::size_t countLeavingOut;
    };
    // The null element sets the two calls apart: modelsOfClass fails on it, while the forgiving
    // call keeps it as a null entry and so returns 2. A bad object or a text is dropped there,
    // giving 1, and something that is no array gives an empty list.
    const Case cases[] = {
        {"all fit", {{{"url", "a"}}, {{"url", "b"}}}, 2, 2},
        {"empty", Json::array(), 0, 0},
        {"one does not fit", {{{"url", "a"}}, {{"url", 1}}}, std::nullopt, 1},
        {"a null element", {{{"url", "a"}}, nullptr}, std::nullopt, 2},
        {"a text element", {{{"url", "a"}}, "x"}, std::nullopt, 1},
        {"not an array", {{"url", "a"}}, std::nullopt, 0},
        {"null", nullptr, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        NSErrorPtr error;
        const auto models = JSONAdapter::modelsOfClass<TestImage>(c.json, &error);
        // Compares presence first, because an empty array is a success with zero models and must
        // not be mistaken for a failure.
        EXPECT_EQ(models.has_value(), c.count.has_value()) << c.name;
        if (models) {
            EXPECT_EQ(models->size(), *c.count) << c.name;
        } else {
            EXPECT_TRUE(error) << c.name;
        }
        EXPECT_EQ(JSONAdapter::modelsOfClassLeavingOutFailures<TestImage>(c.json).size(), c.countLeavingOut) << c.name;
    }
}

TEST(JSONAdapterTest, ClassChosenPerDictionary) {
    // One object for each way to a class: the subclass by name, the base by name, and the base
    // because there is no style.
    const Json json = {{{"style", "video"}, {"video_title", "V"}, {"duration", 30}},
                       {{"style", "article"}, {"title", "A"}},
                       {{"title", "no style"}}};
    const auto news = JSONAdapter::modelsOfClass<TestNews>(json);
    ASSERT_TRUE(news);
    ASSERT_EQ(news->size(), 3u);
    // The list holds pointers to the base, so only a cast at run time shows which class the
    // chooser picked.
    const auto video = std::dynamic_pointer_cast<TestVideoNews>((*news)[0]);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->title, "V");  // the subclass reads the inherited property elsewhere
    EXPECT_EQ(video->duration, 30);
    EXPECT_FALSE(std::dynamic_pointer_cast<TestVideoNews>((*news)[1]));
    EXPECT_EQ((*news)[1]->title, "A");

    // No class, or a class outside the requested hierarchy, fails that object.
    for (const char* style : {"unknown", "foreign"}) {
        NSErrorPtr error;
        EXPECT_FALSE(JSONAdapter::modelOfClass<TestNews>(Json{{"style", style}}, &error)) << style;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), JSONAdapterErrorNoClassForDictionary);
    }
    // The unknown style is dropped and the video stays, although it has neither title nor
    // duration: absent keys do not fail a model.
    EXPECT_EQ(JSONAdapter::modelsOfClassLeavingOutFailures<TestNews>(Json{{{"style", "unknown"}}, {{"style", "video"}}})
                  .size(),
              1u);
}

TEST(JSONAdapterTest, TransformerErrorsFailAndNoneLeavesEmpty) {
    EXPECT_EQ(JSONAdapter::modelOfClass<TestStrict>(Json{{"count", 4}})->count, 4);
    // The transformer returned nothing and set no error, so the member takes its empty value, 0.
    EXPECT_EQ(JSONAdapter::modelOfClass<TestStrict>(Json{{"count", nullptr}})->count, 0);
    NSErrorPtr error;
    EXPECT_FALSE(JSONAdapter::modelOfClass<TestStrict>(Json{{"count", -1}}, &error));
    ASSERT_TRUE(error);
    // The error set inside the transformer had the domain "Test"; what arrives here is the
    // adapter's own.
    EXPECT_EQ(error->domain(), JSONAdapterErrorDomain);
    EXPECT_EQ(error->code(), JSONAdapterErrorInvalidValue);
}

TEST(JSONAdapterTest, DictionaryFromModelWritesEveryMappedProperty) {
    TestPost post;
    post.postId = "p1";
    post.likes = 3;
    // One image with only its url set and one null, to show that initial values and null elements
    // are both written.
    post.images = {std::make_shared<TestImage>(), nullptr};
    post.images[0]->url = "a";
    const Json json = JSONAdapter::JSONDictionaryFromModel(post);
    // Nothing is skipped for being empty: the missing author becomes a null, width is written as
    // 0, and stats.like_count is built up again as an object inside an object.
    EXPECT_EQ(json, (Json{{"_id", "p1"},
                          {"user", nullptr},
                          {"images", {{{"url", "a"}, {"width", 0}}, nullptr}},
                          {"stats", {{"like_count", 3}}}}));

    TestUser user;
    user.avatarURL = NSURL::URLWithString("https://img.test/a.png");
    user.localOnly = 5;
    const Json userJson = JSONAdapter::JSONDictionaryFromModel(user);
    EXPECT_EQ(userJson["avatar"], "https://img.test/a.png");
    // On a const Json the index operator cannot add a key and needs the key to exist, so this
    // relies on an unset optional being written as an explicit null.
    EXPECT_EQ(userJson["nickname"], nullptr);
    // The untouched initial value is written too, under the nested profile object that its key
    // path names.
    EXPECT_EQ(userJson["profile"]["level"], 7);
    EXPECT_FALSE(userJson.contains("localOnly"));
}

TEST(JSONAdapterTest, RoundTripCopyAndEquality) {
    const Json json = {{"_id", "p1"},
                       {"user", {{"user_id", "u9"}, {"tags", {"x"}}}},
                       {"images", {{{"url", "a"}, {"width", 2}}}},
                       {"stats", {{"like_count", 12}}}};
    const auto post = JSONAdapter::modelOfClass<TestPost>(json);
    ASSERT_TRUE(post);
    // Writes the post out and reads it back in; equality afterwards shows that the two directions
    // agree on key paths and transformers for the whole tree.
    const auto again = JSONAdapter::modelOfClass<TestPost>(JSONAdapter::JSONDictionaryFromModel(*post));
    ASSERT_TRUE(again);
    EXPECT_TRUE(post->isEqual(*again));

    // copy() returns a base pointer, and the cast also shows that the copy kept its class.
    const auto copy = std::dynamic_pointer_cast<TestPost>(post->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), post.get());
    EXPECT_TRUE(copy->isEqual(*post));
    // Changing the copy makes the two unequal and must leave the original at 12.
    copy->likes = 13;
    EXPECT_FALSE(copy->isEqual(*post));
    EXPECT_EQ(post->likes, 12);

    again->images[0]->width = 3;  // nested models compare by value
    EXPECT_FALSE(post->isEqual(*again));

    // Both objects are freshly made, so the differing class alone has to make them unequal.
    TestNews news;
    TestVideoNews video;
    EXPECT_FALSE(news.isEqual(video));  // another class is never equal
}

TEST(JSONAdapterTest, KeyPathsByPropertyKeyIncludeInheritedProperties) {
    // The map is keyed by property name, and the subclass's own key path replaces the inherited
    // one under the same name.
    const auto map = TestVideoNews::modelClass().JSONKeyPathsByPropertyKey();
    EXPECT_EQ(map.at("title"), "video_title");
    EXPECT_EQ(map.at("style"), "style");
    EXPECT_EQ(map.at("duration"), "duration");
    // Moving title in the subclass must not reach back into the base's description.
    EXPECT_EQ(TestNews::modelClass().JSONKeyPathsByPropertyKey().at("title"), "title");
    // A property without a key path is still an entry of the map, with an empty value.
    EXPECT_EQ(TestUser::modelClass().JSONKeyPathsByPropertyKey().at("localOnly"), std::nullopt);
    // Checked both ways, since a subclass relation holds in one direction only.
    EXPECT_TRUE(TestVideoNews::modelClass().isSubclassOf(TestNews::modelClass()));
    EXPECT_FALSE(TestNews::modelClass().isSubclassOf(TestVideoNews::modelClass()));
}

// The lenient readers: a value of the wrong kind is the member's empty value,
// never a failure.
TEST(JSONAdapterTest, LenientTransformersTakeWrongKindsAsMissing) {
    // Matched by index with the rows of expected below, so a value added here needs a row at the
    // same place there.
    const Json values[] = {"12", 12, -3, 2.9, true, nullptr, Json::array({"a", 1, "b"}), Json{{"k", 1}}, 1e30};
    // What each lenient reader must give for one value. For object, array and number only the
    // presence of a result is recorded, not its content.
    struct Expected {
        std::optional<std::string> text;
        std::vector<std::string> texts;
        std::uint64_t count;
        std::int64_t integer;
        bool object, array, number;
    };
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // The number readers differ in places. The text "12" is 12 for the integer reader, 0 for the
    // count reader and nothing for the number reader. Counts cannot go below zero, so -3 becomes
    // 0, while the integer reader keeps it. Both drop the fraction of 2.9, take true as 1, and
    // stop at their type's largest value for 1e30.
    const Expected expected[] = {
        {"12", {}, 0, 12, false, false, false},
        {std::nullopt, {}, 12, 12, false, false, true},
        {std::nullopt, {}, 0, -3, false, false, true},
        {std::nullopt, {}, 2, 2, false, false, true},
        {std::nullopt, {}, 1, 1, false, false, true},
        {std::nullopt, {}, 0, 0, false, false, false},
        {std::nullopt, {"a", "b"}, 0, 0, false, true, false},
        {std::nullopt, {}, 0, 0, true, false, false},
        {std::nullopt, {}, most, std::numeric_limits<std::int64_t>::max(), false, false, true},
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i].dump());
        NSErrorPtr error;
        // The member is itself optional, so forward returns an optional inside an optional;
        // value_or(std::nullopt) removes the outer layer and treats no result like an empty one.
        EXPECT_EQ(JSONTransformers::textTransformer().forward(values[i], &error).value_or(std::nullopt),
                  expected[i].text);
        EXPECT_EQ(
            JSONTransformers::textArrayTransformer().forward(values[i], &error).value_or(std::vector<std::string>{}),
            expected[i].texts);
        EXPECT_EQ(JSONTransformers::countTransformer().forward(values[i], &error).value_or(0), expected[i].count);
        EXPECT_EQ(JSONTransformers::integerValueTransformer().forward(values[i], &error).value_or(0),
                  expected[i].integer);
        EXPECT_EQ(JSONTransformers::objectValueTransformer().forward(values[i], &error).has_value(),
                  expected[i].object);
        EXPECT_EQ(JSONTransformers::arrayValueTransformer().forward(values[i], &error).has_value(), expected[i].array);
        EXPECT_EQ(JSONTransformers::numberValueTransformer().forward(values[i], &error).has_value(),
                  expected[i].number);
        // One error variable is handed to all seven readers, so this catches any of them reporting
        // a failure for this value.
        EXPECT_FALSE(error);
    }
}

// A lenient reader's key path through a value of the wrong kind counts as
// missing; any other property's still fails the model.
TEST(JSONAdapterTest, LenientReadersTakeAKeyPathThroughAWrongKindAsMissing) {
    // media is a text, a number, an array or a flag, none of which can be walked into with
    // play_url.
    for (const Json& media : {Json("v.mp4"), Json(3), Json::array({"v.mp4"}), Json(false)}) {
        SCOPED_TRACE(media.dump());
        NSErrorPtr error;
        const auto links =
            JSONAdapter::modelOfClass<TestMediaLinks>(Json{{"media", media}, {"size", {{"width", 4}}}}, &error);
        ASSERT_TRUE(links);
        EXPECT_FALSE(error);
        EXPECT_FALSE(links->playURL);
        // The rest of the model must still be read after the lenient member has been given up.
        EXPECT_EQ(links->width, 4);
    }
    NSErrorPtr error;
    // width uses the default reader, so a text where its path expects an object is an error and
    // not a missing value.
    EXPECT_FALSE(JSONAdapter::modelOfClass<TestMediaLinks>(Json{{"size", "wide"}}, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), JSONAdapterErrorInvalidKeyPath);
    // The counterpart with a proper object, showing that the lenient reader does follow the path
    // when it can.
    const auto walked = JSONAdapter::modelOfClass<TestMediaLinks>(Json{{"media", {{"play_url", "v.mp4"}}}});
    ASSERT_TRUE(walked);
    EXPECT_EQ(walked->playURL, "v.mp4");
}

// Queue threads (a store saving its records) may still map models while the
// process exits. The exit handler is registered before the descriptions are
// made, so it runs after the statics made later were destroyed; the
// descriptions it reads must still be there.
TEST(JSONModelClassDeathTest, DescriptionsOutliveTheProcessExit) {
    // In this style googletest starts the test binary afresh for the child. That matters here:
    // with a plain fork, descriptions already built by earlier tests would be inherited, and the
    // order of registration below would prove nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit handlers and the destruction of statics run in reverse order of registration. The
    // handler is registered first and the descriptions are built next, by the call to
    // TestPost::modelClass(), so anything that they register for destruction runs before the
    // handler does.
    EXPECT_EXIT(
        {
            std::atexit([] {
                // The JSON is built inside the handler: atexit takes a plain function, so the
                // lambda cannot capture anything.
                const Json json = {{"_id", "p1"},
                                   {"user", {{"user_id", "u9"}, {"tags", {"x"}}}},
                                   {"images", {{{"url", "a"}, {"width", 2}}}},
                                   {"stats", {{"like_count", 12}}}};
                const auto post = JSONAdapter::modelOfClass<TestPost>(json);
                // Goes through reading, nested models, copying, comparing and writing, so that
                // each use of the descriptions is tried at this late point.
                const bool mapped = post && post->author && post->author->userId == "u9" && post->images.size() == 1 &&
                                    post->copy()->isEqual(*post) &&
                                    JSONAdapter::JSONDictionaryFromModel(*post)["stats"]["like_count"] == 12;
                // Ends the process at once with the verdict, in place of the 1 given to std::exit.
                // 0 means that everything mapped and 3 that something did not; a 1 would mean that
                // the handler never got this far.
                std::_Exit(mapped ? 0 : 3);
            });
            EXPECT_EQ(TestPost::modelClass().properties().size(), 4u);
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
