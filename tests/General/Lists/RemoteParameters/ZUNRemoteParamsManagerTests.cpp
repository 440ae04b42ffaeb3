#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "PlatformTest.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::shared_ptr<ZUNRemoteParamItemModel> item(std::optional<std::string> name, std::optional<std::string> current,
                                              std::string style = "dropdown") {
    auto model = std::make_shared<ZUNRemoteParamItemModel>();
    model->name = std::move(name);
    model->current = std::move(current);
    model->style = std::move(style);
    auto choice = std::make_shared<ZUNRemoteParamChoiceModel>();
    choice->display = "x";
    choice->value = "x";
    model->choices = {choice};
    return model;
}

std::shared_ptr<ZUNRemoteParamChoiceModel> category(std::string value, std::string display) {
    auto model = std::make_shared<ZUNRemoteParamChoiceModel>();
    model->value = std::move(value);
    model->display = std::move(display);
    return model;
}

std::shared_ptr<ZUNRankingListModel> rankingPage(const Json& json) {
    auto page = JSONAdapter::modelOfClass<ZUNRankingListModel>(json);
    EXPECT_TRUE(page);
    return page;
}

Json rankingJSON(const std::string& current, const std::string& server) {
    return {{"categories", {{{"value", "hot"}, {"display", "热门"}}, {{"value", "new"}, {"display", "新人"}}}},
            {"current_category", current},
            {"params",
             {{{"name", "server"},
               {"style", "dropdown"},
               {"current", server},
               {"choices", {{{"display", "全部"}, {"value", "all"}}, {{"display", "一区"}, {"value", "s1"}}}}}}}};
}

class ZUNRemoteParamsManagerTest : public PlatformTest {
protected:
    std::shared_ptr<ZUNRemoteParamsManager> manager = std::make_shared<ZUNRemoteParamsManager>();
};

TEST_F(ZUNRemoteParamsManagerTest, ValuesAndQueryText) {
    manager->params = {item("a", "1"), item("b", std::nullopt), item("c", "")};
    EXPECT_EQ(manager->actualCurrentParams(), (ZUNRemoteParamsManager::Values{{"a", "1"}, {"c", ""}}));
    EXPECT_EQ(manager->currentParamsDescription(), "a=1");
    EXPECT_EQ(manager->currentParams(), manager->actualCurrentParams());

    manager->params = {item("a", "1"), item("a", "2"), item("z", "3")};
    EXPECT_EQ(manager->actualCurrentParams(), (ZUNRemoteParamsManager::Values{{"a", "2"}, {"z", "3"}}));
    EXPECT_EQ(manager->currentParamsDescription(), "a=1&a=2&z=3");
    manager->params.clear();
    EXPECT_EQ(manager->currentParamsDescription(), "");
}

TEST_F(ZUNRemoteParamsManagerTest, QueryTextEscapesNamesAndValues) {
    manager->params = {item("sort&x=1", "a b"), item("名", "100%=+#&")};
    EXPECT_EQ(manager->currentParamsDescription(), "sort%26x%3D1=a%20b&%E5%90%8D=100%25%3D%2B%23%26");
}

TEST_F(ZUNRemoteParamsManagerTest, CategorySwitchesUseTheValuesStoredPerCategory) {
    ASSERT_TRUE(manager->loadRankingListModel(*rankingPage(rankingJSON("hot", "all"))));
    auto control = std::dynamic_pointer_cast<ZUNUISegmentedControl>(manager->titleView());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->numberOfSegments(), 2u);
    EXPECT_EQ(control->titleForSegmentAtIndex(1), "新人");
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(manager->currentCategoryDisplay(), "热门");
    EXPECT_GE(control->frame().size.width, ZUNStyleSheet::currentStyleSheet()->topSegmentedControlMinimumWidth());
    EXPECT_EQ(control->frame().size.height, control->intrinsicContentSize().height);
    EXPECT_GT(control->frame().size.height, 0);

    // The user picks server s1 in "hot".
    int changes = 0;
    manager->paramsChangedBlock = [&](const auto&) { ++changes; };
    manager->params[0]->current = "s1";
    manager->paramsViewController()->paramChangedBlock(manager->params[0]);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->storedParams["hot"], (ZUNRemoteParamsManager::Values{{"server", "s1"}}));

    // Switch to "new", never loaded: no parameters until its page arrives.
    control->setSelectedSegmentIndex(1);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(manager->currentCategory, "new");
    EXPECT_EQ(manager->currentParams(), std::nullopt);
    manager->loadRankingListModel(*rankingPage(rankingJSON("new", "all")));
    EXPECT_EQ(manager->currentParams(), (ZUNRemoteParamsManager::Values{{"server", "all"}}));

    // Back to "hot": its last values, though the items still show "new".
    control->setSelectedSegmentIndex(0);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(manager->currentParams(), (ZUNRemoteParamsManager::Values{{"server", "s1"}}));
    EXPECT_EQ(manager->params[0]->current, "all");
}

TEST_F(ZUNRemoteParamsManagerTest, EqualPagesReloadNothing) {
    EXPECT_TRUE(manager->loadRankingListModel(*rankingPage(rankingJSON("hot", "all"))));
    const auto items = manager->params;
    EXPECT_FALSE(manager->loadRankingListModel(*rankingPage(rankingJSON("hot", "all"))));
    EXPECT_EQ(manager->params, items);
    EXPECT_TRUE(manager->loadRankingListModel(*rankingPage(rankingJSON("hot", "s1"))));
    EXPECT_NE(manager->params, items);
}

TEST_F(ZUNRemoteParamsManagerTest, OneCategoryShowsNoControlUntilThereAreTwo) {
    manager->loadCategorys({category("only", "Only")}, "only", {item("a", "1")});
    EXPECT_FALSE(manager->titleView());
    EXPECT_FALSE(manager->useStoredParameterForCategory);
    EXPECT_EQ(manager->storedParams["only"], (ZUNRemoteParamsManager::Values{{"a", "1"}}));
    manager->loadCategorys({category("one", "One"), category("two", "Two")}, "two", {item("a", "1")});
    auto control = std::dynamic_pointer_cast<ZUNUISegmentedControl>(manager->titleView());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->numberOfSegments(), 2u);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
}

TEST_F(ZUNRemoteParamsManagerTest, LocalFiltersAndFlowerRankingAlwaysReadLiveValues) {
    auto flower = JSONAdapter::modelOfClass<ZUNRankingListModel>(rankingJSON("hot", "s1"));
    ASSERT_TRUE(flower);
    EXPECT_TRUE(manager->loadPresentFlowerRankingListModel(*flower));
    EXPECT_NE(manager->params[0], flower->params[0]);  // copies
    manager->usingStoredParameter = true;
    EXPECT_EQ(manager->currentParams(), (ZUNRemoteParamsManager::Values{{"server", "s1"}}));
}

}  // namespace
