// Flower board entries: mapping, places numbered as sports tables do, crowns,
// and the flower style sheet on a narrow screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"

namespace {

using Entries = std::vector<std::shared_ptr<ZUNPresentFlowerModel>>;

class PresentFlowerModel : public PlatformTest {};

Entries boardOf(const std::vector<std::int64_t>& counts) {
    Entries entries;
    for (const auto count : counts) {
        auto entry = std::make_shared<ZUNPresentFlowerModel>();
        entry->count = count;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::int64_t> placesOf(const Entries& entries) {
    std::vector<std::int64_t> places;
    for (const auto& entry : entries) places.push_back(entry->ranking);
    return places;
}

TEST_F(PresentFlowerModel, MapsABoardEntry) {
    const Json board = Json::parse(R"([
        {"user": {"_id": "u1", "nickname": "Lan"}, "count": 90, "user_images_count": 4,
         "games": [{"icon": "https://img.lantingmail.com/g1.png"}]},
        {"user": {"_id": "u2"}, "count": 80},
        {"count": "eighty"},
        {"user": "u3", "count": 70, "games": "none"},
        17
    ])");
    const auto entries = ZUNPresentFlowerModel::modelsFromJSONArray(board);
    ASSERT_EQ(entries.size(), 4u);  // the number is no entry
    EXPECT_EQ(*entries[0]->user->userId, "u1");
    EXPECT_EQ(entries[0]->count, 90);
    EXPECT_EQ(entries[0]->photoCount, 4);
    ASSERT_EQ(entries[0]->games.size(), 1u);
    EXPECT_EQ(entries[0]->games[0]["icon"], "https://img.lantingmail.com/g1.png");
    // Missing keys: no photos, no games, no place until the board sets it.
    EXPECT_EQ(entries[1]->photoCount, 0);
    EXPECT_TRUE(entries[1]->games.is_array() && entries[1]->games.empty());
    EXPECT_EQ(entries[1]->ranking, 0);
    // A count in text is read as the device reads a number from text.
    EXPECT_EQ(entries[2]->count, 0);
    // A user that is not an object and games that are not an array count as missing.
    EXPECT_EQ(entries[3]->user, nullptr);
    EXPECT_EQ(entries[3]->count, 70);
    EXPECT_TRUE(entries[3]->games.is_array() && entries[3]->games.empty());
    EXPECT_TRUE(ZUNPresentFlowerModel::modelsFromJSONArray(Json::object()).empty());

    // Written back with its place, it maps to the same entry.
    entries[0]->ranking = 1;
    const Json written = entries[0]->JSONDictionary();
    EXPECT_EQ(written["ranking"], 1);
    EXPECT_EQ(written["user_images_count"], 4);
    const auto again = ZUNPresentFlowerModel::modelFromJSON(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ranking, 1);
    EXPECT_EQ(again->count, 90);
    EXPECT_EQ(*again->user->userId, "u1");
}

TEST_F(PresentFlowerModel, PlacesAreNumberedAsSportsTablesDo) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> counts;
        std::vector<std::int64_t> places;
    };
    const Case cases[] = {
        {"a tie in second place", {90, 80, 80, 70}, {1, 2, 2, 4}},
        {"ties at the top and in the middle", {30, 30, 20, 20, 20, 5}, {1, 1, 3, 3, 3, 6}},
        {"a first entry without flowers", {0, 0}, {1, 1}},
        {"a higher count shares its predecessor's place", {50, 40, 45}, {1, 2, 2}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = boardOf(c.counts);
        ZUNPresentFlowerModel::numberPlaces(entries);
        EXPECT_EQ(placesOf(entries), c.places);
    }
    // A second page goes on from the last entry of the first.
    const auto first = boardOf({30, 30, 20});
    ZUNPresentFlowerModel::numberPlaces(first);
    const auto second = boardOf({20, 5});
    ZUNPresentFlowerModel::numberPlaces(second, first.back().get(), first.size());
    EXPECT_EQ(placesOf(first), (std::vector<std::int64_t>{1, 1, 3}));
    EXPECT_EQ(placesOf(second), (std::vector<std::int64_t>{3, 5}));
}

TEST_F(PresentFlowerModel, TheFirstThreePlacesWearCrowns) {
    const std::pair<std::int64_t, const char*> cases[] = {{1, "ic_crown_gold"},   {2, "ic_crown_silver"},
                                                          {3, "ic_crown_copper"}, {0, nullptr},
                                                          {4, nullptr},           {-1, nullptr}};
    for (const auto& [place, name] : cases) {
        SCOPED_TRACE(place);
        const auto found = ZUNPresentFlowerModel::crownImageNameForRanking(place);
        EXPECT_EQ(found.has_value(), name != nullptr);
        if (name) {
            EXPECT_EQ(*found, name);
            EXPECT_TRUE(ZUNPresentFlowerModel::crownImageForRanking(place));
        } else {
            EXPECT_FALSE(ZUNPresentFlowerModel::crownImageForRanking(place));
        }
    }
    // The crown pictures keep the sheet's width-to-height ratio.
    const auto gold = ZUNPresentFlowerModel::crownImageForRanking(1);
    EXPECT_NEAR(gold->size().width / gold->size().height,
                ZUNPresentStyleSheet::currentStyleSheet()->flowerRankingListAvatarCrownWidthHeightRatio(), 1e-9);
}

TEST_F(PresentFlowerModel, TheFlowerSheetOnANarrowScreen) {
    PlatformDevice::setScreen(CGSizeMake(360, 640), 2);
    const auto sheet = ZUNPresentStyleSheet::currentStyleSheet();
    EXPECT_EQ(sheet->discoveryFlowerAvatarSize(), 40);
    EXPECT_EQ(sheet->flowerRankingListSendButtonSize().width, 62);
    EXPECT_EQ(sheet->flowerRankingListSendButtonSize().height, 28);
    EXPECT_EQ(sheet->flowerReceivedListCellHeight(), 92);
}

}  // namespace
