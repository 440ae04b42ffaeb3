#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "KDLWHeroDatabaseFixture.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWLineupHeroModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Heros = std::vector<std::shared_ptr<ZUNKDLWHeroModel>>;
namespace Fixture = KDLWHeroDatabaseFixture;

Json rgbOf(const std::shared_ptr<UIColor>& color) {
    if (!color) return nullptr;
    CGFloat r = 0, g = 0, b = 0, a = 0;
    color->getRed(&r, &g, &b, &a);
    return Json::array({r, g, b, a});
}

// ---- The record ----

class KDLWHeroRecord : public PlatformTest {};

TEST_F(KDLWHeroRecord, ReadsTheServerKeysAndWritesThemBackWithoutTheLocalValues) {
    Json object = Fixture::hero("7", "马超", "machao", "r", "qi");
    object["basic_info"] = Json::array({Json::array({"武力", "95"})});
    object["detail_info"] = Json{{"bio", "..."}};
    object["extra"] = Json::array({Json{{"name", "特性技能"}, {"data", Json::array({"A:1"})}}});
    auto hero = JSONAdapter::modelOfClass<ZUNKDLWHeroModel>(object);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->idString, "7");
    EXPECT_EQ(hero->name, "马超");
    EXPECT_EQ(hero->pinyin, "machao");
    EXPECT_EQ(hero->basic_info, object["basic_info"]);
    EXPECT_EQ(hero->detail_info, object["detail_info"]);

    hero->colorData = UIColor::clearColor();
    const Json written = JSONAdapter::JSONDictionaryFromModel(*hero);
    EXPECT_EQ(written["id"], "7");
    EXPECT_EQ(written["extra"], object["extra"]);
    EXPECT_FALSE(written.contains("colorData"));
    EXPECT_FALSE(written.contains("blurryCachedHeaderImage"));
}

TEST_F(KDLWHeroRecord, ALineupHeroReadsTheHeroKeysAndItsImage) {
    Json object = Fixture::hero("7", "马超", "machao", "r", "qi");
    object["image"] = "http://img.lantingmail.com/7-big.png";
    auto hero = JSONAdapter::modelOfClass<ZUNKDLWLineupHeroModel>(object);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->idString, "7");
    EXPECT_EQ(hero->headerImageUrl, "http://img.lantingmail.com/7-big.png");
    EXPECT_EQ(hero->position, std::nullopt);
}

TEST_F(KDLWHeroRecord, ValueInArrayAnswersTheFirstPairOfTheKey) {
    const Json pairs = Json::array({"odd", Json::array({"a"}), Json::array({"k", 1}), Json::array({"k", 2})});
    EXPECT_EQ(ZUNKDLWHeroModel::valueInArray(pairs, "k"), Json(1));
    EXPECT_EQ(ZUNKDLWHeroModel::valueInArray(pairs, "a"), std::nullopt);
    EXPECT_EQ(ZUNKDLWHeroModel::valueInArray(Json{{"k", 1}}, "k"), std::nullopt);
}

TEST_F(KDLWHeroRecord, SkillsAndRecommendedAttributesComeFromTheirFirstExtraBlock) {
    struct Case {
        const char* name;
        Json extra;
        std::vector<std::string> skills;
        Json attributes;
    };
    const auto block = [](const char* name, Json data) { return Json{{"name", name}, {"data", std::move(data)}}; };
    const Case cases[] = {
        {"label and value pairs",
         Json::array({block("特性技能", {"A:1", "B:2"}), block("推荐属性", {"X:30"})}),
         {"A", "1", "B", "2"},
         Json::array({"X", 30})},
        {"only the text up to the second colon; signed numbers after blanks",
         Json::array({block("特性技能", {"A:1:extra"}), block("推荐属性", {"Y: -12abc", "Z:abc"})}),
         {"A", "1"},
         Json::array({"Y", -12, "Z", 0})},
        {"only the first block of a name",
         Json::array({block("特性技能", {"A:1"}), block("特性技能", {"B:2"})}),
         {"A", "1"},
         Json::array()},
        {"a text without a colon is all label",
         Json::array({block("特性技能", {"A"}), block("推荐属性", {"X"})}),
         {"A", ""},
         Json::array({"X", 0})},
        {"no blocks", Json(), {}, Json::array()},
        {"odd blocks", Json::array({"x", block("特性技能", "A:1"), Json{{"name", 3}}}), {}, Json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNKDLWHeroModel hero;
        hero.extra = c.extra;
        EXPECT_EQ(hero.skills(), c.skills);
        EXPECT_EQ(hero.attributeRecommandations(), c.attributes);
    }
}

// ---- The filter dimension ----

class KDLWKeyValueIdentifier : public PlatformTest {};

TEST_F(KDLWKeyValueIdentifier, ARecordPassesWhenTheFirstMatchSpansTheWholeText) {
    struct Case {
        std::optional<std::string> pattern;
        std::optional<std::string> text;
        bool passes;
    };
    const Case cases[] = {
        {"r", "r", true},
        {"r", "rr", false},
        {"r|g", "g", true},
        {".*", "任意", true},
        {"qi", "ma-qi", false},
        // The first match decides: "a" is found first and is shorter than "ab".
        {"a|ab", "ab", false},
        {"(?i)QI", "qi", true},
        // An empty text passes every choice, even one that does not compile.
        {"r", "", true},
        {"(", "", true},
        {"(", "(", false},
        {std::nullopt, "r", false},
        // A record without the text does not pass.
        {".*", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.value_or("<none>") + " / " + c.text.value_or("<none>"));
        ZUNKDLWKeyValueIdentifier identifier;
        identifier.key = "color";
        identifier.value = c.pattern;
        ZUNKDLWHeroModel hero;
        hero.color = c.text;
        EXPECT_EQ(identifier.passes(hero), c.passes);
    }
}

TEST_F(KDLWKeyValueIdentifier, SelectsInOrderByThePropertyNameAndDropsWhatHasNoTextThere) {
    auto heroes = JSONAdapter::modelsOfClass<ZUNKDLWHeroModel>(Fixture::database()["heroes"]).value();
    ZUNKDLWKeyValueIdentifier identifier;
    identifier.key = "idString";
    identifier.value = "[13]";
    auto selected = identifier.selectFrom(heroes);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], heroes[0]);
    EXPECT_EQ(selected[1], heroes[2]);

    // Arrays and unknown names are no texts.
    heroes[0]->basic_info = Json::array();
    identifier.key = "basic_info";
    identifier.value = ".*";
    EXPECT_TRUE(identifier.selectFrom(heroes).empty());
    identifier.key = "nickname";
    EXPECT_TRUE(identifier.selectFrom(heroes).empty());
}

TEST_F(KDLWKeyValueIdentifier, TheCurrentChoiceFollowsTheSearchValuesAndCopiesAreIndependent) {
    auto identifier = JSONAdapter::modelOfClass<ZUNKDLWKeyValueIdentifier>(Fixture::database()["classes"][0]);
    ASSERT_TRUE(identifier);
    EXPECT_EQ(identifier->displayValues, (std::vector<std::string>{"全部", "红", "蓝"}));
    EXPECT_EQ(identifier->currentIndexOfSection(), -1);
    const auto white = UIColor::whiteColor();
    identifier->displayColors = {UIColor::clearColor(), UIColor::blackColor(), white};
    identifier->setCurrentIndexOfSection(2);
    EXPECT_EQ(identifier->value, "b");
    EXPECT_EQ(identifier->currentIndexOfSection(), 2);
    EXPECT_EQ(identifier->currentSectionTitleColor(), white);
    identifier->setCurrentIndexOfSection(3);
    EXPECT_EQ(identifier->value, "b");

    identifier->compare = [](const auto&, const auto&) { return 1L; };
    auto copy = identifier->copyIdentifier();
    copy->setCurrentIndexOfSection(1);
    EXPECT_EQ(identifier->value, "b");
    EXPECT_EQ(copy->value, "r");
    EXPECT_EQ(copy->displayColors, identifier->displayColors);
    EXPECT_TRUE(copy->compare);
}

// ---- The database ----

class KDLWHeroDatabase : public ApplicationServerTest {
protected:
    // One fetch through the screens' form, waited for.
    std::optional<Heros> fetch() {
        std::optional<std::optional<Heros>> answer;
        ZUNKDLWHeroModel::fetchHerosWithCompletionBlock([&](std::optional<Heros> heros) {
            EXPECT_TRUE(NSThread::isMainThread());
            answer = std::move(heros);
        });
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }
    std::size_t databaseRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == Fixture::kPath ? 1 : 0;
        return count;
    }
};

TEST_F(KDLWHeroDatabase, LoadsHeroesAndClassifiersWithTheirColoursAndFirstChoice) {
    Fixture::serve(server);
    auto heroes = fetch();
    ASSERT_TRUE(heroes);
    ASSERT_EQ(heroes->size(), 4u);
    EXPECT_EQ(rgbOf((*heroes)[0]->colorData), Json::array({0, 1, 0, 1}));
    EXPECT_EQ((*heroes)[1]->colorData, nullptr);  // "b" is not in the colour map

    const auto red = rgbOf(ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
    const auto classifiers = ZUNKDLWHeroModel::classifiers();
    ASSERT_EQ(classifiers.size(), 2u);
    EXPECT_EQ(classifiers[0]->value, ".*");
    ASSERT_EQ(classifiers[0]->displayColors.size(), 3u);
    EXPECT_EQ(rgbOf(classifiers[0]->displayColors[0]), red);
    EXPECT_EQ(rgbOf(classifiers[0]->displayColors[1]), Json::array({0, 1, 0, 1}));
    EXPECT_EQ(rgbOf(classifiers[0]->displayColors[2]), red);
    ASSERT_EQ(classifiers[1]->displayColors.size(), 3u);
    EXPECT_EQ(rgbOf(classifiers[1]->displayColors[1]), red);

    // Each caller gets its own copies.
    classifiers[0]->setCurrentIndexOfSection(1);
    EXPECT_EQ(ZUNKDLWHeroModel::classifiers()[0]->value, ".*");
}

TEST_F(KDLWHeroDatabase, TwoScreensAskingTogetherCauseOneRequestAndShareTheRecords) {
    Fixture::serve(server);
    server.holdRoute("GET", Fixture::kPath);  // the second asks while the first is under way
    std::vector<Heros> answers;
    int loadingStarts = 0;
    for (int i = 0; i < 2; ++i) {
        ZUNKDLWHeroModel::fetchHerosWithCompletionBlock(
            [&](std::optional<Heros> heros) { answers.push_back(heros.value_or(Heros{})); }, [&] { ++loadingStarts; });
    }
    server.releaseRoute("GET", Fixture::kPath);
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(databaseRequests(), 1u);
    EXPECT_EQ(loadingStarts, 1);  // the second found the list in memory
    ASSERT_EQ(answers[0].size(), 4u);
    EXPECT_EQ(answers[0], answers[1]);

    // In memory for the rest of the process.
    EXPECT_TRUE(fetch());
    EXPECT_EQ(databaseRequests(), 1u);
}

TEST_F(KDLWHeroDatabase, AFailedFetchAnswersNothingAndTheNextOneAsksAgain) {
    Fixture::serve(server);
    server.setFailure("GET", Fixture::kPath, FakeApplicationServer::Failure::ServerErrorHTML);
    EXPECT_EQ(fetch(), std::nullopt);
    EXPECT_EQ(ZUNKDLWHeroModel::cachedHeros(), std::nullopt);
    server.setFailure("GET", Fixture::kPath, FakeApplicationServer::Failure::None);
    EXPECT_TRUE(fetch());
    EXPECT_EQ(databaseRequests(), 2u);
}

TEST_F(KDLWHeroDatabase, AnAnswerWithoutReadableHeroesIsNoListWhileUnreadableClassesOnlyLoseTheFilters) {
    Json noHeroes = Fixture::database();
    noHeroes["heroes"] = "none";
    Fixture::serve(server, noHeroes);
    EXPECT_EQ(fetch(), std::nullopt);
    EXPECT_EQ(ZUNKDLWHeroModel::classifiers().size(), 2u);

    Json noClasses = Fixture::database();
    noClasses["classes"] = Json{{"key", "color"}};
    Fixture::serve(server, noClasses);
    auto heroes = fetch();
    ASSERT_TRUE(heroes);
    EXPECT_EQ(heroes->size(), 4u);
    EXPECT_TRUE(ZUNKDLWHeroModel::classifiers().empty());
    EXPECT_EQ(databaseRequests(), 2u);
}

TEST_F(KDLWHeroDatabase, FindsAHeroByIdAndStaysSilentForAnUnknownOne) {
    Fixture::serve(server);
    std::vector<std::string> found;
    ZUNKDLWHeroModel::fetchHeroById("unknown", [&](auto hero) { found.push_back(hero->idString.value_or("?")); });
    ZUNKDLWHeroModel::fetchHeroById("3", [&](auto hero) {
        EXPECT_TRUE(NSThread::isMainThread());
        found.push_back(hero->idString.value_or("?"));
    });
    ASSERT_TRUE(runUntil([&] { return !found.empty(); }));
    runUntilIdle();
    EXPECT_EQ(found, std::vector<std::string>{"3"});
}

TEST_F(KDLWHeroDatabase, TheBackgroundFormAnswersFromMemoryOnItsOwnThreadWithoutLoadingBlocks) {
    Fixture::serve(server);
    ASSERT_TRUE(fetch());
    std::atomic<bool> done{false};
    std::atomic<bool> onMain{true};
    bool loading = false;
    ZUNKDLWHeroModel::fetchHerosWithCompletionBlockAsync(
        [&](std::optional<Heros> heros) {
            onMain = NSThread::isMainThread();
            done = heros.has_value();
        },
        [&] { loading = true; }, [&] { loading = true; });
    ASSERT_TRUE(runUntil([&] { return done.load(); }));
    EXPECT_FALSE(onMain);
    runUntilIdle();
    EXPECT_FALSE(loading);
}

// Readers on other threads while loads replace the lists: every reader sees a
// whole list of whole classifiers (and TSan sees no race).
using KDLWHeroDatabaseThreads = KDLWHeroDatabase;

TEST_F(KDLWHeroDatabaseThreads, ReadersSeeWholeListsWhileLoadsReplaceThem) {
    const Json database = Fixture::database();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const auto classifiers = ZUNKDLWHeroModel::classifiers();
                if (!classifiers.empty() && classifiers.size() != 2) ++torn;
                for (const auto& classifier : classifiers) {
                    if (classifier->displayColors.size() != 3 || classifier->value != ".*") ++torn;
                }
                if (auto heros = ZUNKDLWHeroModel::cachedHeros(); heros && heros->size() != 4) ++torn;
            }
        });
    }
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) ZUNKDLWHeroModel::loadDataFromJsonObject(database);
        stop = true;
    });
    writer.join();
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
