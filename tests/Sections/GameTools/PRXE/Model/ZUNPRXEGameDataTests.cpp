/*
 * Checks how PRXE game data travels from JSON files in the sandbox package to records, held caches
 * and lookups. A typical test installs the files first, starts a fetch, and then runs the main
 * loop until the callback has stored its answer in a local variable. The fetch helpers of the
 * fixture hide that waiting and check how the answer arrives. Later tests cover skill and group
 * records, the stored first-launch flags, and readers on other threads while the first load is
 * running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "PRXEGameDataFiles.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "PlatformTest.h"
#include "Sections/GameTools/PRXE/Model/NSUserDefaults+PRXE.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

namespace {

using Generals = ZUNPRXEGeneralModel::Generals;
using GeneralSkills = ZUNPRXEGeneralModel::Skills;

// Builds a skill entry as the files hold it. The count is fixed at 2, which the tests of the
// parsed record rely on.
Json prxeSkillObject(std::int64_t identifier, const std::string& name, const std::string& soldierType = "骑弓") {
    return {{"id", identifier}, {"name", name}, {"soldierType", soldierType}, {"skillCount", 2}};
}

// Installs sample data and turns the callback-based loaders into plain calls that return their
// answer. The helpers must run on the main thread, because they drive the main loop themselves
// while waiting.
class PRXEGameData : public PlatformTest {
protected:
    // Generals 17 (twice: the later one wins the map), 3 (no innate tactic,
    // camp under the wrong key) and 5 (the same innate tactic as 17).
    static void installStandardData() {
        // Of the six entries, null and the bare text are dropped. The records therefore sit at
        // index 0 (id 17), 1 (id 3), 2 (id 5, given as text) and 3 (id 17 again), and the tests
        // address them by these indexes.
        PRXEGameDataFiles::installHeroes(Json::array({
            {{"id", 17},
             {"name", "甲"},
             {"quality", 5},
             {"contory", "魏"},
             {"cost", 3.5},
             {"type", "骑"},
             {"icon", "http://img.lantingmail.com/g/17.png"},
             {"speed", 120},
             {"siege", 8},
             {"methodDetail", prxeSkillObject(900, "甲之法")}},
            {{"id", 3}, {"name", "乙"}, {"country", "蜀"}, {"cost", 2}},
            nullptr,
            "not a general",
            {{"id", "5"}, {"name", "丙"}, {"methodDetail", prxeSkillObject(900, "甲之法")}},
            {{"id", 17}, {"name", "甲二"}},
        }));
        PRXEGameDataFiles::installSkills(Json::array({prxeSkillObject(900, "甲之法"), prxeSkillObject(901, "乙之法")}));
    }

    static std::optional<Generals> fetchGenerals() {
        // The outer optional says whether the callback has run, the inner one is what it
        // delivered. Assigning an empty inner value still fills the outer one, so an answer of "no
        // data" ends the wait instead of looking like no answer yet.
        std::optional<std::optional<Generals>> answer;
        ZUNPRXEGeneralModel::fetchHerosWithCompletionBlock([&](std::optional<Generals> generals) {
            EXPECT_TRUE(NSThread::isMainThread());
            answer = std::move(generals);
        });
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }));
        // Flattens both levels. A wait that timed out also returns nullopt, but the expectation
        // above has then already failed the test.
        return answer.value_or(std::nullopt);
    }
    // Returns the record for an id, or nullptr when the lookup answered without one. The separate
    // flag is needed because a null pointer is a valid answer and cannot show that the callback
    // has run.
    static std::shared_ptr<ZUNPRXEGeneralModel> generalWithId(const Json& identifier) {
        bool done = false;
        std::shared_ptr<ZUNPRXEGeneralModel> found;
        ZUNPRXEGeneralModel::fetchHeroById(identifier, [&](std::shared_ptr<ZUNPRXEGeneralModel> general) {
            EXPECT_TRUE(NSThread::isMainThread());
            found = std::move(general);
            done = true;
        });
        // The lookup must not answer inside the call, even when the data is already held, so
        // callers can rely on one order of events.
        EXPECT_FALSE(done);
        EXPECT_TRUE(runUntil([&] { return done; }));
        return found;
    }
    // Same waiting scheme for skills: nullptr means the lookup did answer, but found no skill
    // under that id.
    static std::shared_ptr<ZUNPRXESkillModel> skillWithId(std::int64_t identifier) {
        bool done = false;
        std::shared_ptr<ZUNPRXESkillModel> found;
        ZUNPRXEGeneralModel::fetchSkillById(identifier, [&](std::shared_ptr<ZUNPRXESkillModel> skill) {
            found = std::move(skill);
            done = true;
        });
        EXPECT_FALSE(done);
        EXPECT_TRUE(runUntil([&] { return done; }));
        return found;
    }
};

TEST_F(PRXEGameData, ReadsTheGeneralsOfThePackageLeavingOutWhatIsNoObject) {
    installStandardData();
    auto generals = fetchGenerals();
    ASSERT_TRUE(generals);
    ASSERT_EQ(generals->size(), 4u);
    const auto& first = (*generals)[0];
    EXPECT_EQ(first->identifier, 17);
    EXPECT_EQ(first->name, "甲");
    EXPECT_EQ(first->quality, 5);
    EXPECT_EQ(first->country, "魏");
    EXPECT_DOUBLE_EQ(first->cost, 3.5);
    EXPECT_EQ(first->type, "骑");
    EXPECT_EQ(first->icon, "http://img.lantingmail.com/g/17.png");
    EXPECT_EQ(first->speed, 120u);
    EXPECT_EQ(first->siege, 8u);
    ASSERT_TRUE(first->methodDetail);
    EXPECT_EQ(first->methodDetail->identifier, 900);
    EXPECT_EQ(first->methodDetail->skillCount, 2u);

    // The camp is read from "contory" only.
    EXPECT_EQ((*generals)[1]->country, std::nullopt);
    // Without a "methodDetail" entry the pointer stays null; no empty skill is made up in its
    // place.
    EXPECT_EQ((*generals)[1]->methodDetail, nullptr);
    // A numeric text is an id too.
    EXPECT_EQ((*generals)[2]->identifier, 5);
}

// Gives each field of the first general a value of the wrong kind. Numbers fall back to 0, texts
// to nullopt and the nested skill to nullptr, yet the general stays in the list, so one bad field
// does not shift the records after it.
TEST_F(PRXEGameData, AWronglyTypedFieldIsAbsentAndTheRecordStands) {
    PRXEGameDataFiles::installHeroes(Json::array({
        {{"id", Json::array({1})},
         {"name", 7},
         {"quality", Json::object()},
         {"contory", false},
         {"cost", "x"},
         {"type", Json::array()},
         {"icon", 3},
         {"speed", "fast"},
         {"siege", Json::object()},
         {"methodDetail", "innate"}},
        {{"id", 2}, {"methodDetail", {{"id", "nine"}, {"name", Json::array()}, {"skillCount", nullptr}}}},
    }));
    auto generals = fetchGenerals();
    ASSERT_TRUE(generals);
    ASSERT_EQ(generals->size(), 2u);
    const auto& broken = (*generals)[0];
    EXPECT_EQ(broken->identifier, 0);
    EXPECT_EQ(broken->name, std::nullopt);
    EXPECT_EQ(broken->quality, 0);
    EXPECT_EQ(broken->country, std::nullopt);
    EXPECT_EQ(broken->cost, 0);
    EXPECT_EQ(broken->type, std::nullopt);
    EXPECT_EQ(broken->icon, std::nullopt);
    EXPECT_EQ(broken->speed, 0u);
    EXPECT_EQ(broken->siege, 0u);
    EXPECT_EQ(broken->methodDetail, nullptr);
    // An object is enough to create the nested skill, even if its members are unusable: they get
    // their defaults one by one. The text "innate" in the first general is no object and gives no
    // skill.
    ASSERT_TRUE((*generals)[1]->methodDetail);
    EXPECT_EQ((*generals)[1]->methodDetail->name, std::nullopt);
    EXPECT_EQ((*generals)[1]->methodDetail->skillCount, 0u);
}

// Covers the ways a file can fail to supply its list: absent, cut off, filed under a different
// key, of the wrong kind, or lacking the enclosing object. The outcome is the same for all of
// them.
TEST_F(PRXEGameData, AFileWithoutItsArrayGivesNoRecords) {
    struct Case {
        const char* label;
        // nullopt means that no file is written for the case, which differs from writing an empty
        // one.
        std::optional<std::string> content;
    };
    const Case cases[] = {
        {"missing everywhere", std::nullopt},
        {"not JSON", "{\"heroes\": ["},
        {"array under another key", R"({"generals": [{"id": 1}]})"},
        {"no array under the key", R"({"heroes": {"id": 1}})"},
        {"a bare array", R"([{"id": 1}])"},
    };
    const std::string path = "u9-res/game/prxe/heroes.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes what the previous case wrote, so that no case reads older content. Removing a
        // path that does not exist is no error, which the first case needs.
        std::filesystem::remove(std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / path);
        if (c.content) PRXEGameDataFiles::install(path, *c.content);
        auto file = ZUNPRXEGeneralDBModel::initWithPath(path);
        // The file model itself is still created; only its list is absent. nullopt also keeps this
        // apart from a list that is present but has no entries.
        ASSERT_TRUE(file);
        EXPECT_EQ(file->heroes, std::nullopt);
    }
}

// Without data the loaders deliver none, lookups nothing, and nothing is held.
TEST_F(PRXEGameData, WithoutTheFilesEveryLoaderAnswersEmpty) {
    EXPECT_EQ(fetchGenerals(), std::nullopt);
    EXPECT_EQ(generalWithId(1), nullptr);
    // Checked after two loads have run, so it shows that an unsuccessful load leaves no empty list
    // behind as held data.
    EXPECT_EQ(ZUNPRXEGeneralModel::cachedHeros(), std::nullopt);
    bool delivered = false;
    ZUNPRXEGeneralModel::fetchDefaultSkillWithCompletion([&](std::optional<GeneralSkills> skills) {
        // Unlike the generals, the innate skills arrive as a present but empty list. A failing
        // ASSERT leaves only this lambda, so the flag stays false and the wait below fails as
        // well.
        ASSERT_TRUE(skills);
        EXPECT_TRUE(skills->empty());
        delivered = true;
    });
    EXPECT_TRUE(runUntil([&] { return delivered; }));
    EXPECT_EQ(skillWithId(900), nullptr);
    // The skill lookup just above has tried to load the skills, so this is the state after an
    // attempt, not before one.
    EXPECT_EQ(ZUNPRXEGeneralModel::cachedSkills(), std::nullopt);
}

TEST_F(PRXEGameData, HeldDataAnswersTheAsynchronousFormAtOnceAndTheMainQueueFormLater) {
    installStandardData();
    // Count the loading blocks over the whole test. Both must stay at 1, since only the first
    // fetch has anything to load.
    int starts = 0, ends = 0;
    std::optional<Generals> first;
    ZUNPRXEGeneralModel::fetchHerosWithCompletionBlockAsync([&](std::optional<Generals> g) { first = std::move(g); },
                                                            [&] { ++starts; }, [&] { ++ends; });
    // Nothing is held yet, so even the asynchronous form has to deliver after the call returns.
    EXPECT_FALSE(first);
    ASSERT_TRUE(runUntil([&] { return first.has_value(); }));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    // Held: the asynchronous form answers inside the call without loading blocks.
    bool answered = false;
    ZUNPRXEGeneralModel::fetchHerosWithCompletionBlockAsync(
        [&](std::optional<Generals> g) {
            answered = true;
            ASSERT_TRUE(g);
            EXPECT_EQ((*g)[0], (*first)[0]);  // the same shared records
        },
        [&] { ++starts; }, [&] { ++ends; });
    EXPECT_TRUE(answered);

    // The main-queue form never answers inside the call.
    answered = false;
    ZUNPRXEGeneralModel::fetchHerosWithCompletionBlock([&](std::optional<Generals>) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(runUntil([&] { return answered; }));
    // Lets queued work finish before the final counts; a loading block that ran late would
    // otherwise go unnoticed.
    runUntilIdle();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

// Id 17 occurs at index 0 and index 3, and the id map keeps the one at index 3, so both 17 and
// "17" find "甲二". Text is read by its leading digits: "17abc" gives 17, while "abc" gives 0, an id
// no general here has. Arrays and null match nothing.
TEST_F(PRXEGameData, LooksUpByIdTextOrNumberTheLaterRecordOfAnIdWinning) {
    installStandardData();
    struct Case {
        const char* label;
        Json identifier;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"number", 17, "甲二"},
        {"text", "17", "甲二"},
        {"text with leading digits", "17abc", "甲二"},
        {"numeric text id in the file", 5, "丙"},
        {"letters only read as 0", "abc", std::nullopt},
        {"unknown id", 99, std::nullopt},
        {"an array is no id", Json::array({17}), std::nullopt},
        {"a boolean reads as 1, which no general has", true, std::nullopt},
        {"null is no id", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto general = generalWithId(c.identifier);
        // A general that was not found and one without a name both compare as nullopt. The two
        // stay apart here because each general in the sample data has a name.
        EXPECT_EQ(general ? general->name : std::nullopt, c.name);
    }
    // The array keeps both records of id 17.
    auto generals = ZUNPRXEGeneralModel::cachedHeros();
    ASSERT_TRUE(generals);
    EXPECT_EQ((*generals)[0]->name, "甲");
    EXPECT_EQ((*generals)[3]->name, "甲二");

    ASSERT_TRUE(skillWithId(901));
    EXPECT_EQ(skillWithId(901)->name, "乙之法");
    EXPECT_EQ(skillWithId(7), nullptr);
    // Lookups without a completion deliver nothing and do no harm.
    ZUNPRXEGeneralModel::fetchHeroById(17, nullptr);
    ZUNPRXEGeneralModel::fetchSkillById(900, nullptr);
    ZUNPRXEGeneralModel::fetchDefaultSkillWithCompletion(nullptr);
    // Runs whatever the calls without a completion have queued, so that a call through the empty
    // callback would show up inside this test.
    runUntilIdle();
}

// Collects the nested skill of each general in file order. Of the four generals, the first 17 and
// 5 have one, while 3 and the second 17 do not, which gives two entries. Both carry id 900 and are
// still not merged.
TEST_F(PRXEGameData, InnateTacticsSkipGeneralsWithoutOneAndKeepRepeats) {
    installStandardData();
    std::optional<GeneralSkills> innate;
    ZUNPRXEGeneralModel::fetchDefaultSkillWithCompletion([&](std::optional<GeneralSkills> skills) {
        EXPECT_TRUE(NSThread::isMainThread());
        innate = std::move(skills);
    });
    ASSERT_TRUE(runUntil([&] { return innate.has_value(); }));
    ASSERT_EQ(innate->size(), 2u);
    EXPECT_EQ((*innate)[0]->identifier, 900);
    EXPECT_EQ((*innate)[1]->identifier, 900);
    EXPECT_NE((*innate)[0], (*innate)[1]);  // each general's own record
}

TEST_F(PRXEGameData, GroupsKeepTheirTextIdsAndSurviveABadDescription) {
    // nlohmann turns a braced list into an object only if each element is a pair starting with a
    // text. So "groupDesc" becomes an object here, while {"17", 3, "5"} becomes an array of mixed
    // kinds.
    PRXEGameDataFiles::installGroups(Json::array({
        {{"groupId", 4},
         {"groupDesc", {{"name", "五虎"}, {"attr", "统率+5"}, {"members", "甲乙丙"}}},
         {"groupImgId", {"17", 3, "5"}},
         {"groupImgId2", Json::array({"8"})},
         {"groupImgId3", "9"}},
        {{"groupId", 5}, {"groupDesc", "not an object"}, {"groupImgId", {"1"}}},
        nullptr,
    }));
    auto groups = ZUNPRXEGroupsModel::currentModel()->groups;
    ASSERT_TRUE(groups);
    // Only null is dropped. Group 5 stays although its description is a plain text; it just has no
    // name.
    ASSERT_EQ(groups->size(), 2u);
    const auto& first = (*groups)[0];
    EXPECT_EQ(first->identifier, 4);
    EXPECT_EQ(first->name, "五虎");
    EXPECT_EQ(first->attribute, "统率+5");
    EXPECT_EQ(first->members, "甲乙丙");
    // The number 3 is skipped, not converted to text, and the remaining ids keep their order.
    EXPECT_EQ(first->ids1, (std::vector<std::string>{"17", "5"}));
    EXPECT_EQ(first->ids2, (std::vector<std::string>{"8"}));
    // A single text is not taken as a list of one, so "9" gives no ids.
    EXPECT_TRUE(first->ids3.empty());
    // "8" stands only in the second list, so the search goes beyond the first. "3" is not found
    // because the numeric entry was left out when reading.
    EXPECT_TRUE(first->containsGeneralId("8"));
    EXPECT_FALSE(first->containsGeneralId("3"));
    EXPECT_EQ((*groups)[1]->identifier, 5);
    EXPECT_EQ((*groups)[1]->name, std::nullopt);
    EXPECT_EQ((*groups)[1]->ids1, (std::vector<std::string>{"1"}));
}

// A skill matches when each character of the arm occurs in its soldier type, regardless of order
// or repetition. For "骑弓", "弓骑" matches, "骑步" fails because 步 is missing, and "骑骑" counts as 骑
// alone. An empty or absent arm matches nothing, although an empty set would formally be contained
// in any other.
TEST(PRXESkillRecord, MatchesTheArmsOfItsSoldierType) {
    struct Case {
        const char* soldierType;
        std::optional<std::string> arm;
        bool matches;
    };
    const Case cases[] = {
        {"骑弓", "骑", true},   {"骑弓", "弓", true},          {"骑弓", "步", false},
        {"骑弓", "", false},    {"骑弓", std::nullopt, false}, {"", "骑", false},
        {"骑弓", "弓骑", true}, {"骑弓", "骑步", false},       {"骑弓", "骑骑", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.soldierType) + " / " + c.arm.value_or("(none)"));
        ZUNPRXESkillModel skill;
        skill.soldierType = c.soldierType;
        EXPECT_EQ(skill.isMatchType(c.arm), c.matches);
    }
    EXPECT_EQ(ZUNPRXESkillModel::setFromType(""), std::nullopt);
    EXPECT_EQ(ZUNPRXESkillModel::setFromType(std::nullopt), std::nullopt);
    // The text is split into whole characters, not bytes, and the set merges the repeated one:
    // three characters give two elements.
    EXPECT_EQ(ZUNPRXESkillModel::setFromType("骑骑弓"), (std::set<std::string>{"骑", "弓"}));
}

// Both flags are present in the JSON and are still false after reading, so file content cannot set
// them. Once set in code, they must be carried over by the copy.
TEST(PRXESkillRecord, RunTimeFlagsTravelWithCopiesButNeverWithJSON) {
    auto skill = ZUNPRXESkillModel::modelFromJSON({{"id", 1}, {"isDefaultSkill", true}, {"foundamental", true}});
    ASSERT_TRUE(skill);
    EXPECT_FALSE(skill->isDefaultSkill());
    EXPECT_FALSE(skill->foundamental());
    skill->setIsDefaultSkill(true);
    skill->setFoundamental(true);
    auto copy = std::dynamic_pointer_cast<ZUNPRXESkillModel>(skill->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isDefaultSkill());
    EXPECT_TRUE(copy->foundamental());
}

class PRXEFirstLaunch : public PlatformTest {};

// The two tools have independent flags: setting the first leaves the second untouched, before and
// after the restart. The second is set only at the end, so that its unset state can be checked on
// both sides of the reset.
TEST_F(PRXEFirstLaunch, EachToolHearsFirstTimeUntilItsFlagIsSetAlsoAfterARestart) {
    EXPECT_TRUE(NSUserDefaultsPRXE::isFirstTimeLaunchPXRE());
    EXPECT_TRUE(NSUserDefaultsPRXE::isFirstTimeLaunchVMRT());
    NSUserDefaultsPRXE::setFirstTimeLaunchPXRE();
    EXPECT_FALSE(NSUserDefaultsPRXE::isFirstTimeLaunchPXRE());
    EXPECT_TRUE(NSUserDefaultsPRXE::isFirstTimeLaunchVMRT());

    NSUserDefaults::resetStandardUserDefaults();  // a new launch reads the stored defaults
    EXPECT_FALSE(NSUserDefaultsPRXE::isFirstTimeLaunchPXRE());
    // Pins the literal key under which the flag is stored. With another key, flags that are
    // already stored would no longer be found and the tool would report a first launch again.
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("firstTimeToLaunchPRXEKey"));
    NSUserDefaultsPRXE::setFirstTimeLaunchVMRT();
    EXPECT_FALSE(NSUserDefaultsPRXE::isFirstTimeLaunchVMRT());
}

class PRXEGameDataThreads : public PRXEGameData {};

// Readers on other threads see nothing or the whole data, never a part.
TEST_F(PRXEGameDataThreads, ReadersSeeNothingOrTheWholeData) {
    // The files must be complete before any load starts, since the readers expect all four
    // generals as soon as something is held.
    installStandardData();
    std::atomic<bool> stop{false};
    std::atomic<int> sawHeld{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                auto generals = ZUNPRXEGeneralModel::cachedHeros();
                // Nothing is held until the first load is done, so the reader simply tries again.
                if (!generals) continue;
                EXPECT_EQ(generals->size(), 4u);
                // A plain local is enough here: with held data the callback runs inside the call,
                // on this same reader thread. Having seen held data once, the reader may expect an
                // immediate answer.
                bool atOnce = false;
                ZUNPRXEGeneralModel::fetchHerosWithCompletionBlockAsync(
                    [&](std::optional<Generals> g) { atOnce = g && g->size() == 4u; });
                EXPECT_TRUE(atOnce);
                ++sawHeld;
            }
        });
    }
    // Two overlapping first loads; either one's data may stay.
    auto first = fetchGenerals();
    auto second = fetchGenerals();
    // Requires at least eleven successful reads, counted over all three readers. Without this wait
    // the threads could be stopped before any of them had seen the data.
    EXPECT_TRUE(runUntil([&] { return sawHeld.load() > 10; }));
    stop = true;
    // The threads use locals of this test by reference, so they must end before those go out of
    // scope.
    for (auto& reader : readers) reader.join();
    // Stands after the joins on purpose: a failing ASSERT returns at once, and destroying a thread
    // that is still joinable would terminate the whole program.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(generalWithId(3)->name, "乙");
}

}  // namespace
