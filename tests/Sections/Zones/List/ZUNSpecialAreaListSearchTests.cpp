#include <gtest/gtest.h>

#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNGameFilterInfoViewModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"
#include "ZoneListTestSupport.h"

namespace {

using Search = ZUNSpecialAreaListSearchDisplayController;

std::vector<std::string> codesOf(const Search::Games& games) {
    std::vector<std::string> codes;
    for (const auto& game : games) codes.push_back(game->code.value_or("?"));
    return codes;
}

TEST(ZoneSearchMatching, FindsByPinyinShortPinyinOrNameAsTypedInListOrder) {
    const auto games = zoneListGameModels({
        zoneListGame("g1", "青岚明月", "mobile", "zone", "qinglanmingyue", "qlmy"),
        zoneListGame("g2", "琉璃云舟", "pc", "disp", "liuliyunzhou", "llyz"),
        // A category of neither tab is searched too.
        zoneListGame("g3", "长风云舟", "console", "zone", "changfengyunzhou", "cfyz"),
        // No pinyin at all: only the name can match.
        zoneListGame("g4", "Ming Sword"),
        zoneListGame("g5", "空格 游戏", "mobile", "zone", "kong ge", "k g"),
    });
    struct Case {
        const char* text;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"yunzhou", {"g2", "g3"}},  // pinyin
        {"lly", {"g2"}},            // short pinyin only
        {"云舟", {"g2", "g3"}},     // the Chinese name
        {"ming", {"g1"}},           // case-sensitive: "Ming Sword" does not match
        {"Ming", {"g4"}},           // … and the pinyin does not match "Ming"
        {"YUNZHOU", {}},            // no case folding
        {" yunzhou", {}},           // a leading blank is kept as typed
        {"yunzhou ", {}},           // … and a trailing one
        {"kong ", {"g5"}},          // a value with that blank matches
        {" 游戏", {"g5"}},          // the name's own blank
        {"", {}},                   // an empty text finds nothing
        {"y", {"g1", "g2", "g3"}},  // each game once, in list order
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(codesOf(Search::gamesMatchingSearchText(games, c.text)), c.codes);
    }
}

// Typing narrows the last results; every other step searches the whole list
// again, so the answers are always those of a whole-list search.
TEST(ZoneSearchMatching, NarrowingAsTheTextGrowsGivesTheWholeListsAnswers) {
    auto games = zoneListGameModels({
        zoneListGame("g1", "青岚明月", "mobile", "zone", "qinglanmingyue", "qlmy"),
        zoneListGame("g2", "琉璃云舟", "pc", "disp", "liuliyunzhou", "llyz"),
        zoneListGame("g3", "长风云舟", "console", "zone", "changfengyunzhou", "cfyz"),
    });
    const auto more = zoneListGameModels({
        zoneListGame("g4", "云舟新志", "mobile", "zone", "yunzhouxinzhi", "yzxz"),
    });
    Search::SearchNarrowing narrowing;
    struct Step {
        const char* text;
        bool growList;  // a new game joins the list before this step
        std::vector<std::string> codes;
    };
    const Step steps[] = {
        {"z", false, {"g2", "g3"}},
        {"zh", false, {"g2", "g3"}},
        {"zho", true, {"g2", "g3", "g4"}},
        {"zhou", false, {"g2", "g3", "g4"}},
        {"g", false, {"g1", "g3"}},  // not an extension: the whole list
        {"gy", false, {"g1", "g3"}},
        {"gyun", false, {"g3"}},
        {"gy", false, {"g1", "g3"}},  // backspace
        {"", false, {}},
        {"l", false, {"g1", "g2"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("\"") + step.text + "\"");
        if (step.growList) games.push_back(more.front());
        EXPECT_EQ(codesOf(Search::gamesMatchingSearchText(games, step.text, narrowing)), step.codes);
        EXPECT_EQ(codesOf(Search::gamesMatchingSearchText(games, step.text)), step.codes);
    }
}

TEST(ZoneSearchMatching, AnEmptyListFindsNothing) {
    EXPECT_TRUE(Search::gamesMatchingSearchText({}, "a").empty());
}

TEST(ZoneGameFilterInfoViewModel, DescIsTheDescElseTheBriefElseEmpty) {
    struct Case {
        const char* name;
        Json game;
        std::string desc;
    };
    const Case cases[] = {
        {"a desc", {{"desc", "长描述"}, {"brief", "简介"}}, "长描述"},
        {"an empty desc and a brief", {{"desc", ""}, {"brief", "简介"}}, "简介"},
        {"an empty brief is still the brief", {{"desc", ""}, {"brief", ""}}, ""},
        {"neither", Json::object(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = std::make_shared<ZUNGameInfo>();
        info->baseModel = zoneListGameModel(c.game);
        auto model = ZUNGameFilterInfoViewModel::initWithGameModel(info);
        EXPECT_EQ(model->desc(), c.desc);
        EXPECT_EQ(model->gameModel(), info);
    }
    EXPECT_EQ(ZUNGameFilterInfoViewModel::initWithGameModel(std::make_shared<ZUNGameInfo>())->desc(), "");
}

}  // namespace
