#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

namespace {

TEST(PRXEDatabaseSearch, NameMatchPositionIgnoresCaseAndCountsUTF16Units) {
    struct Case {
        std::optional<std::string> name;
        std::string text;
        std::optional<std::size_t> position;
    };
    const std::vector<Case> cases = {
        {"Alpha", "alp", 0},
        {"Beta Alpha", "ALPHA", 5},
        {"司马懿", "马懿", 1},
        {"武将Alpha", "ALPHA", 2},
        // Letters with case beyond ASCII fold too.
        {"Ärger", "ä", 0},
        {"ΣΟΦΙΑ", "φια", 2},
        // A text without letters is found without folding, wherever the
        // name has cased letters.
        {"Ärger司马", "司马", 5},
        {"ÄRGER-2", "-2", 5},
        {"ΣΟΦΙΑ", "司", std::nullopt},
        {"Alpha 3", "A 3", 4},
        {"Alpha", "", std::nullopt},
        {std::nullopt, "a", std::nullopt},
        {"赵云", "张", std::nullopt},
        {"Al", "alpha", std::nullopt},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ZUNPRXENameMatchPosition(test.name, ZUNPRXEFoldSearchText(test.text)), test.position)
            << test.name.value_or("(none)") << " / " << test.text;
    }
}

TEST(PRXEDatabaseSearch, EarlierMatchesComeFirstAndTheFileOrderBreaksTies) {
    std::vector<std::shared_ptr<ZUNPRXEGeneralModel>> generals;
    for (const char* name : {"xAl", "al", "bbAL", "none", "AL2"}) {
        auto general = std::make_shared<ZUNPRXEGeneralModel>();
        general->name = std::string(name);
        generals.push_back(general);
    }
    generals.push_back(nullptr);
    std::vector<std::string> found;
    for (const auto& general : ZUNPRXESearchByName(generals, "aL")) found.push_back(*general->name);
    EXPECT_EQ(found, (std::vector<std::string>{"al", "AL2", "xAl", "bbAL"}));
}

TEST(PRXEGeneralFilters, StarLabelsAndCostValues) {
    EXPECT_EQ(ZUNPRXEGeneralFilters::starDisplay(1), "一星");
    EXPECT_EQ(ZUNPRXEGeneralFilters::starDisplay(5), "五星");
    EXPECT_EQ(ZUNPRXEGeneralFilters::starDisplay(6), "6星");
    EXPECT_EQ(ZUNPRXEGeneralFilters::costValue(3), "3");
    EXPECT_EQ(ZUNPRXEGeneralFilters::costValue(3.5), "3.5");
}

TEST(PRXEDatabaseFilters, AFilterWithOneValueIsNotOffered) {
    EXPECT_FALSE(ZUNPRXEFilterItem("type", "兵种", {ZUNPRXEFilterChoice("骑兵", "骑")}));
    auto item =
        ZUNPRXEFilterItem("type", "兵种", {ZUNPRXEFilterChoice("骑兵", "骑"), ZUNPRXEFilterChoice("弓兵", "弓")});
    ASSERT_TRUE(item);
    ASSERT_EQ(item->choices.size(), 3u);
    EXPECT_EQ(item->choices[0]->value, "*");
    EXPECT_EQ(item->choices[0]->display, "全部");
    EXPECT_EQ(item->currentTitleDisplay(), "兵种");
}

}  // namespace
