#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Lists/TextLayout/ZUNTextLayoutCacheManager.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

// Counts its calls and remembers the user info it was given.
struct LayoutMaker {
    int calls = 0;
    std::vector<Json> userInfos;
    bool returnsNull = false;

    ZUNTextLayoutCache::Creation block() {
        return [this](const std::string& text, const Json& userInfo) -> ZUNTextLayout {
            ++calls;
            userInfos.push_back(userInfo);
            if (returnsNull) return nullptr;
            return RichTextLayout::layoutWithText(std::make_shared<NSAttributedString>(text), CGSizeMake(200, 1000), 2);
        };
    }
};

class TextLayoutCache : public PlatformTest {
protected:
    void TearDown() override {
        auto manager = ZUNTextLayoutCacheManager::manager();
        for (const char* name : {"cell content", "cell reference title"}) manager->unregisterLayoutCacheWithName(name);
        PlatformTest::TearDown();
    }
    std::shared_ptr<ZUNTextLayoutCacheManager> manager = ZUNTextLayoutCacheManager::manager();
    LayoutMaker maker;
};

TEST_F(TextLayoutCache, OneLayoutPerTextAndUsableUserInfo) {
    manager->registerLayoutCacheWithName("cell content", maker.block());
    auto first = manager->layoutForText("hello", Json{{"row", 1}}, "cell content");
    ASSERT_TRUE(first);
    EXPECT_EQ(manager->layoutForText("hello", Json{{"row", 1}}, "cell content"), first);
    EXPECT_EQ(maker.calls, 1);
    // Another row keeps its own entry.
    EXPECT_NE(manager->layoutForText("hello", Json{{"row", 2}}, "cell content"), first);
    EXPECT_EQ(maker.calls, 2);

    // User info that is not a non-empty dictionary keys by the text alone, yet
    // the block receives it as passed.
    auto plain = manager->layoutForText("plain", Json("not a dictionary"), "cell content");
    EXPECT_EQ(maker.userInfos.back(), Json("not a dictionary"));
    for (const Json& userInfo : {Json::object(), Json(), Json::array({1}), Json(7)})
        EXPECT_EQ(manager->layoutForText("plain", userInfo, "cell content"), plain) << userInfo.dump();
    EXPECT_EQ(maker.calls, 3);
    // Equal dictionaries, however they were built, are one key; a text that
    // ends like another text's user info is not that text with it.
    Json built = Json::object();
    built["b"] = 2;
    built["a"] = 1;
    auto both = manager->layoutForText("x", Json{{"a", 1}, {"b", 2}}, "cell content");
    EXPECT_EQ(manager->layoutForText("x", built, "cell content"), both);
    EXPECT_NE(manager->layoutForText("x{\"a\":1,\"b\":2}", Json(), "cell content"), both);
    EXPECT_NE(manager->layoutForText("1:x", Json(), "cell content"),
              manager->layoutForText("x", Json(), "cell content"));
    EXPECT_EQ(maker.calls, 7);
    EXPECT_EQ(ZUNTextLayoutCache::keyForText("plain", Json::object()), (Json{{ZUNTextLayoutCacheTextKey, "plain"}}));
    EXPECT_EQ(ZUNTextLayoutCache::keyForText("t", Json{{"a", 1}}),
              (Json{{ZUNTextLayoutCacheTextKey, "t"}, {ZUNTextLayoutCacheUserInfoKey, {{"a", 1}}}}));
}

TEST_F(TextLayoutCache, UserInfosThatDifferAsJsonAreDifferentKeys) {
    manager->registerLayoutCacheWithName("cell content", maker.block());
    // Each differs from every other as JSON text; strings that hold what
    // another value's key would look like stay apart too.
    const std::vector<Json> distinct = {
        Json{{"a", 1}},
        Json{{"a", "1"}},
        Json{{"a", 1.0}},
        Json{{"a", -1}},
        Json{{"a", Json::array({1})}},
        Json{{"a", Json::array({1, 2})}},
        Json{{"a", Json::array({Json::array({1}), 2})}},
        Json{{"a", true}},
        Json{{"a", false}},
        Json{{"a", nullptr}},
        Json{{"a", {{"b", 1}}}},
        Json{{"a", "x"}, {"b", "y"}},
        Json{{"a", "x\",\"b\":\"y"}},
        Json{{"a", "1;"}},
        Json{{"a1", 1}},
        Json{{"indexPath", Json::array({0, 12})}},
        Json{{"indexPath", Json::array({1, 2})}},
        // Numbers whose eight bytes are the same, and a string holding them.
        Json{{"a", std::numeric_limits<std::uint64_t>::max()}},
        Json{{"a", std::numeric_limits<std::int64_t>::min()}},
        Json{{"a", std::string("i\xff\xff\xff\xff\xff\xff\xff\xff", 9)}},
        Json{{"a", std::string("\0", 1)}},
        Json{{"a", ""}},
    };
    std::vector<ZUNTextLayout> layouts;
    for (const Json& userInfo : distinct) layouts.push_back(manager->layoutForText("t", userInfo, "cell content"));
    EXPECT_EQ(maker.calls, static_cast<int>(distinct.size()));
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        EXPECT_EQ(manager->layoutForText("t", distinct[i], "cell content"), layouts[i]) << distinct[i].dump();
    }
    // A number written the same way is the same key, signed or not.
    EXPECT_EQ(manager->layoutForText("t", Json{{"a", 1u}}, "cell content"), layouts[0]);
    EXPECT_EQ(maker.calls, static_cast<int>(distinct.size()));
}

// A user info written into the key by hand, as a list cell writes its own;
// counts how often its Json was built.
class WrittenUserInfo final : public ZUNTextLayoutUserInfo {
public:
    WrittenUserInfo(Json userInfo, std::function<void(ZUNTextLayoutKeyWriter&)> write)
        : userInfo_(std::move(userInfo)), write_(std::move(write)) {}
    bool isUsable() const override { return userInfo_.is_object() && !userInfo_.empty(); }
    void writeKey(ZUNTextLayoutKeyWriter& writer) const override { write_(writer); }
    Json userInfo() const override {
        ++built;
        return userInfo_;
    }
    mutable int built = 0;

private:
    Json userInfo_;
    std::function<void(ZUNTextLayoutKeyWriter&)> write_;
};

TEST_F(TextLayoutCache, UserInfosWrittenIntoTheKeyFindWhatTheirJsonFinds) {
    manager->registerLayoutCacheWithName("cell content", maker.block());
    struct Case {
        const char* what;
        Json json;
        std::function<void(ZUNTextLayoutKeyWriter&)> write;
    };
    const std::vector<Case> cases = {
        {"an index path", Json{{"indexPath", Json::array({0, 12})}},
         [](ZUNTextLayoutKeyWriter& w) {
             w.beginObject(1);
             w.memberName("indexPath");
             w.beginArray(2);
             w.integer(0);
             w.integer(12);
         }},
        {"members in the order of their names", Json{{"b", "y"}, {"a", -1}},
         [](ZUNTextLayoutKeyWriter& w) {
             w.beginObject(2);
             w.memberName("a");
             w.integer(-1);
             w.memberName("b");
             w.string("y");
         }},
        {"null, booleans and a nested dictionary", Json{{"n", nullptr}, {"t", true}, {"x", {{"f", false}}}},
         [](ZUNTextLayoutKeyWriter& w) {
             w.beginObject(3);
             w.memberName("n");
             w.null();
             w.memberName("t");
             w.boolean(true);
             w.memberName("x");
             w.beginObject(1);
             w.memberName("f");
             w.boolean(false);
         }},
        {"not usable: keyed by the text alone", Json::object(), [](ZUNTextLayoutKeyWriter&) {}},
    };
    for (const Case& c : cases) {
        // Made through the Json, found through the written key, which makes no Json.
        const std::string text = std::string("json first, ") + c.what;
        const auto made = manager->layoutForText(text, c.json, "cell content");
        const int calls = maker.calls;
        WrittenUserInfo written(c.json, c.write);
        EXPECT_EQ(manager->layoutForText(text, written, "cell content"), made) << c.what;
        EXPECT_EQ(maker.calls, calls) << c.what;
        EXPECT_EQ(written.built, 0) << c.what;

        // Made through the written key: the block gets the Json, and the Json finds it.
        const std::string other = std::string("written first, ") + c.what;
        const auto first = manager->layoutForText(other, written, "cell content");
        ASSERT_TRUE(first) << c.what;
        EXPECT_EQ(written.built, 1) << c.what;
        EXPECT_EQ(maker.userInfos.back(), c.json) << c.what;
        EXPECT_EQ(manager->layoutForText(other, c.json, "cell content"), first) << c.what;
        EXPECT_EQ(manager->layoutForText(other, written, "cell content"), first) << c.what;
        EXPECT_EQ(written.built, 1) << c.what;
    }
    // Another value is another entry.
    WrittenUserInfo row13(Json{{"indexPath", Json::array({0, 13})}}, [](ZUNTextLayoutKeyWriter& w) {
        w.beginObject(1);
        w.memberName("indexPath");
        w.beginArray(2);
        w.integer(0);
        w.integer(13);
    });
    EXPECT_NE(manager->layoutForText("json first, an index path", row13, "cell content"),
              manager->layoutForText("json first, an index path", cases[0].json, "cell content"));
    EXPECT_FALSE(manager->layoutForText("", row13, "cell content"));
    EXPECT_FALSE(manager->layoutForText("text", row13, "unknown"));
}

TEST_F(TextLayoutCache, MissesThatGiveNothingCallNoBlockOrCallItAgain) {
    manager->registerLayoutCacheWithName("cell content", maker.block());
    EXPECT_FALSE(manager->layoutForText("", Json(), "cell content"));
    EXPECT_FALSE(manager->layoutForText("text", Json(), ""));
    EXPECT_FALSE(manager->layoutForText("text", Json(), "unknown"));
    EXPECT_EQ(maker.calls, 0);

    maker.returnsNull = true;
    EXPECT_FALSE(manager->layoutForText("text", Json(), "cell content"));
    EXPECT_FALSE(manager->layoutForText("text", Json(), "cell content"));
    EXPECT_EQ(maker.calls, 2);
}

TEST_F(TextLayoutCache, RegistrationKeepsTheFirstBlockAndIgnoresBadInput) {
    LayoutMaker second;
    manager->registerLayoutCacheWithName("cell content", maker.block());
    manager->layoutForText("kept", Json(), "cell content");
    manager->registerLayoutCacheWithName("cell content", second.block());
    manager->registerLayoutCacheWithName("", second.block());
    manager->registerLayoutCacheWithName("cell reference title", nullptr);
    EXPECT_EQ(manager->caches().size(), 1u);
    manager->layoutForText("kept", Json(), "cell content");
    manager->layoutForText("new", Json(), "cell content");
    EXPECT_EQ(maker.calls, 2);
    EXPECT_EQ(second.calls, 0);

    manager->unregisterLayoutCacheWithName("cell content");
    EXPECT_FALSE(manager->cacheForName("cell content"));
    EXPECT_FALSE(manager->layoutForText("kept", Json(), "cell content"));
    manager->unregisterLayoutCacheWithName("cell content");  // none left: nothing happens
}

TEST_F(TextLayoutCache, MemoryWarningEmptiesEveryCacheOnce) {
    LayoutMaker titles;
    manager->registerLayoutCacheWithName("cell content", maker.block());
    manager->registerLayoutCacheWithName("cell reference title", titles.block());
    manager->layoutForText("a", Json(), "cell content");
    manager->layoutForText("b", Json(), "cell reference title");

    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(manager->caches().size(), 2u);
    for (int round = 0; round < 2; ++round) {
        manager->layoutForText("a", Json(), "cell content");
        manager->layoutForText("b", Json(), "cell reference title");
    }
    EXPECT_EQ(maker.calls, 2);
    EXPECT_EQ(titles.calls, 2);
}

TEST_F(TextLayoutCache, ALongScrollBackFindsEveryRowsLayout) {
    // 2,000 rows down and back up: every layout is made once, none dropped
    // on the way (only a memory warning empties the cache).
    ZUNTextLayoutCache scrolled("scrolled", maker.block());
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < 2000; ++row) scrolled.layoutForText("row text", Json{{"row", row}});
    EXPECT_EQ(scrolled.count(), 2000u);
    EXPECT_EQ(maker.calls, 2000);
}

TEST_F(TextLayoutCache, RowsLookedUpInAnyOrderFindTheirOwnLayouts) {
    // Down, up, every third row and the same row twice: each look-up answers
    // the layout its own row's first look-up made (rows beside each other
    // share their text).
    ZUNTextLayoutCache rows("rows", maker.block());
    std::vector<ZUNTextLayout> made;
    for (int row = 0; row < 300; ++row) made.push_back(rows.layoutForText("row text", Json{{"row", row}}));
    std::vector<int> order;
    for (int row = 0; row < 300; ++row) order.push_back(row);
    for (int row = 299; row >= 0; --row) order.push_back(row);
    for (int row = 0; row < 300; row += 3) order.push_back(row);
    for (int row : {7, 7, 8, 6, 299, 0, 0, 1}) order.push_back(row);
    for (int row : order) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows.layoutForText("row text", Json{{"row", row}}), made[static_cast<std::size_t>(row)]);
    }
    EXPECT_FALSE(rows.layoutForText("row text", Json{{"row", 300}}) == made.back());
    EXPECT_EQ(maker.calls, 301);
}

TEST_F(TextLayoutCache, ABlockThatLooksUpInItsOwnCacheLeavesEveryEntryFindable) {
    // The block of "outer" fills the cache with 200 other texts (the index
    // grows under the look-up waiting for it), one of them "outer" itself,
    // stored first: the entry stays the one stored, the waiting look-up
    // answers its block's layout and stores nothing twice.
    ZUNTextLayoutCache* cache = nullptr;
    int outerCalls = 0;
    ZUNTextLayout nestedOuter;
    ZUNTextLayoutCache nested("nested", [&](const std::string& text, const Json& userInfo) -> ZUNTextLayout {
        if (text == "outer" && outerCalls++ == 0) {
            for (int i = 0; i < 200; ++i) cache->layoutForText("inner " + std::to_string(i), Json());
            nestedOuter = cache->layoutForText("outer", Json());
        }
        return maker.block()(text, userInfo);
    });
    cache = &nested;
    const ZUNTextLayout outer = nested.layoutForText("outer", Json());
    ASSERT_TRUE(outer && nestedOuter);
    EXPECT_NE(outer, nestedOuter);
    EXPECT_EQ(nested.count(), 201u);
    EXPECT_EQ(nested.layoutForText("outer", Json()), nestedOuter);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(nested.layoutForText("inner " + std::to_string(i), Json()));
    // Keys that share their first bytes or differ only in length: one entry
    // each.
    for (const std::string& text : std::vector<std::string>{"a", "ab", "a ", "abc", std::string(300, 'a')})
        nested.layoutForText(text, Json());
    EXPECT_EQ(nested.count(), 206u);
    EXPECT_EQ(maker.calls, 207);  // "outer" twice

    nested.removeAllObjects();
    EXPECT_EQ(nested.count(), 0u);
    nested.layoutForText("a", Json());
    EXPECT_EQ(maker.calls, 208);
}

TEST_F(TextLayoutCache, LabelSizesFromTheLayoutWhileTheCacheHoldsIt) {
    manager->registerLayoutCacheWithName("cell content", maker.block());
    auto label = std::make_shared<ZUNTextLayoutCachedUserLabel>(CGRectZero);
    label->setText("x");
    CGSize ownSize = label->intrinsicContentSize();
    auto layout = manager->layoutForText("a longer text than the label's own", Json(), "cell content");
    label->setTextLayout(layout);
    EXPECT_EQ(label->intrinsicContentSize(), layout->lines().usedSize());
    EXPECT_NE(layout->lines().usedSize(), ownSize);

    layout.reset();
    manager->unregisterLayoutCacheWithName("cell content");
    EXPECT_FALSE(label->currentTextLayout());
    EXPECT_EQ(label->intrinsicContentSize(), ownSize);
}

}  // namespace
