#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Lists/RemoteParameters/ZUNRemoteParamChoiceModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::shared_ptr<ZUNRemoteParamItemModel> modelItemFromJSON(const Json& json) {
    auto item = JSONAdapter::modelOfClass<ZUNRemoteParamItemModel>(json);
    EXPECT_TRUE(item);
    return item;
}

// Choice 0 plain, choice 1 with three sub-choices (the third has a title).
Json regionItemJSON(const Json& current) {
    Json item = {{"name", "region"},
                 {"style", "grid"},
                 {"choices",
                  {{{"display", "全部"}, {"value", "all"}},
                   {{"display", "华东"},
                    {"value", "east"},
                    {"choices",
                     {{{"display", "上海"}, {"value", "sh"}},
                      {{"display", "杭州"}, {"value", "hz"}},
                      {{"display", "南京"}, {"value", "nj"}, {"titleDisplay", "南京市"}}}}}}}};
    if (!current.is_null()) item["current"] = current;
    return item;
}

TEST(ZUNRemoteParamModel, ReadsEveryKeyAndLeavesMissingOnesAbsent) {
    const auto item = modelItemFromJSON(regionItemJSON("hz"));
    EXPECT_EQ(item->name, "region");
    EXPECT_EQ(item->style, "grid");
    EXPECT_EQ(item->current, "hz");
    ASSERT_EQ(item->choices.size(), 2u);
    EXPECT_EQ(item->choices[0]->display, "全部");
    EXPECT_TRUE(item->choices[0]->choices.empty());
    EXPECT_FALSE(item->choices[0]->titleDisplay);
    EXPECT_EQ(item->choices[1]->choices.at(2)->titleDisplay, "南京市");

    const auto bare = modelItemFromJSON(Json::object());
    EXPECT_FALSE(bare->name);
    EXPECT_FALSE(bare->current);
    EXPECT_TRUE(bare->choices.empty());
}

TEST(ZUNRemoteParamModel, ChoiceArraysDropElementsThatAreNoObjects) {
    const auto item = modelItemFromJSON({{"choices", {nullptr, 3, {{"value", "a"}}, "x"}}});
    ASSERT_EQ(item->choices.size(), 1u);
    EXPECT_EQ(item->choices[0]->value, "a");
    EXPECT_TRUE(modelItemFromJSON({{"choices", "not an array"}})->choices.empty());
}

TEST(ZUNRemoteParamModel, CurrentIndexPathDisplayAndTitleDisplay) {
    struct Case {
        Json current;
        NSInteger section, row;
        std::optional<std::string> display, titleDisplay;
    };
    const Case cases[] = {
        {"all", 0, ZUNIndexNotFound, "全部", "全部"},
        {"east", 1, ZUNIndexNotFound, "华东", "华东"},
        {"hz", 1, 1, "杭州", "杭州"},
        {"nj", 1, 2, "南京", "南京市"},
        {"nowhere", ZUNIndexNotFound, ZUNIndexNotFound, std::nullopt, std::nullopt},
        // No current and every choice with a value: nothing matches.
        {nullptr, ZUNIndexNotFound, ZUNIndexNotFound, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.dump());
        const auto item = modelItemFromJSON(regionItemJSON(c.current));
        EXPECT_EQ(item->currentIndexPath().section, c.section);
        EXPECT_EQ(item->currentIndexPath().row, c.row);
        EXPECT_EQ(item->currentDisplay(), c.display);
        EXPECT_EQ(item->currentTitleDisplay(), c.titleDisplay);
    }
}

TEST(ZUNRemoteParamModel, EarlierSubChoiceWinsAndAbsentMatchesAbsent) {
    const auto item = modelItemFromJSON({{"choices",
                                          {{{"display", "A"}, {"value", "a"}, {"choices", {{{"value", "x"}}}}},
                                           {{"display", "X"}, {"value", "x"}},
                                           {{"display", "none"}}}}});
    item->current = "x";
    EXPECT_EQ(item->currentIndexPath(), NSIndexPath::indexPathForRow(0, 0));
    item->current.reset();
    EXPECT_EQ(item->currentIndexPath(), NSIndexPath::indexPathForRow(ZUNIndexNotFound, 2));
    EXPECT_EQ(item->currentDisplay(), "none");
}

TEST(ZUNRemoteParamModel, CopiesAreDeepAndEqualityIsByValue) {
    const auto source = modelItemFromJSON(regionItemJSON("sh"));
    const auto copy = source->copyItem();
    EXPECT_TRUE(copy->isEqual(*source));
    EXPECT_NE(copy->choices[1], source->choices[1]);
    EXPECT_NE(copy->choices[1]->choices[0], source->choices[1]->choices[0]);

    copy->current = "hz";
    copy->choices[1]->choices[0]->display = "changed";
    EXPECT_EQ(source->current, "sh");
    EXPECT_EQ(source->choices[1]->choices[0]->display, "上海");
    EXPECT_FALSE(copy->isEqual(*source));
    EXPECT_FALSE(copy->sameParam(*source));

    // The generic model copy is deep as well.
    const auto generic = std::dynamic_pointer_cast<ZUNRemoteParamItemModel>(source->copy());
    ASSERT_TRUE(generic);
    EXPECT_NE(generic->choices[0], source->choices[0]);
    EXPECT_TRUE(generic->isEqual(*source));
}

TEST(ZUNRemoteParamModel, SameParamComparesCurrentOnly) {
    ZUNRemoteParamItemModel a, b;
    EXPECT_TRUE(a.sameParam(b));
    a.current = "1";
    EXPECT_FALSE(a.sameParam(b));
    b.current = "1";
    b.name = "other";
    EXPECT_TRUE(a.sameParam(b));
}

}  // namespace
