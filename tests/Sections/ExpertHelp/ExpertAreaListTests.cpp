#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpEntryListViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpEntryCollectionViewCell.h"

namespace {

using AreaList = ZUNExpertHelpEntryListViewController;

class ExpertAreaList : public ApplicationServerTest {
protected:
    // Areas "a<start>" … of a total, 10 a page, on both routes.
    void serve(const std::string& path, int total) {
        server.answer("GET", path, [this, total, path](const FakeApplicationRequest& request) {
            const int start = std::stoi(request.queryItem("start").value_or("0"));
            asked.push_back(path + "@" + std::to_string(start));
            Json areas = Json::array();
            for (int i = start; i < std::min(start + 10, total); ++i)
                areas.push_back({{"_id", "a" + std::to_string(i)}, {"topic", "话题"}, {"view_count", 5}});
            return Json{{"status", "ok"}, {"help_list", areas}};
        });
    }
    std::shared_ptr<AreaList> open(const Json& params, std::vector<std::string> excluded = {}) {
        auto list = AreaList::initWithEntryParams(params);
        list->setExcludedHelpIds(std::move(excluded));
        navigation = UINavigationController::initWithRootViewController(list);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return list;
    }

    std::vector<std::string> asked;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ExpertAreaList, AGamesAreasOrAllOfThemPagedByTenWithExclusionsCountedBeforehand) {
    serve("/expert-help/", 12);
    serve("/expert-help/games/g1/", 3);
    struct Case {
        const char* name;
        Json params;
        std::vector<std::string> excluded;
        std::string firstPath;
        std::size_t shown;
    };
    const Case cases[] = {
        {"no game code: all areas", Json::object(), {}, "/expert-help/@0", 10},
        {"a game's areas, its own page hidden", {{"game_code", "g1"}}, {"a1"}, "/expert-help/games/g1/@0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        auto list = open(c.params, c.excluded);
        ASSERT_TRUE(runUntil([&] { return list->data().size() == c.shown; }, 10));
        EXPECT_EQ(asked.at(0), c.firstPath);
        EXPECT_EQ(list->collectionView()->numberOfItemsInSection(0), static_cast<NSInteger>(c.shown));
    }
}

TEST_F(ExpertAreaList, AShortNextPageCountedAfterExclusionEndsTheList) {
    serve("/expert-help/", 12);
    auto list = open(Json::object(), {"a10"});
    ASSERT_TRUE(runUntil([&] { return list->data().size() == 10; }, 10));
    EXPECT_EQ(list->currentStart(), 10);
    zun_triggerInfiniteScrolling(*list->collectionView());
    ASSERT_TRUE(runUntil([&] { return list->data().size() == 11; }, 10));
    EXPECT_EQ(list->currentStart(), 12);
    EXPECT_EQ(zun_infiniteScrollingState(*list->collectionView()), 3u);
}

TEST_F(ExpertAreaList, AViewCountedElsewhereUpdatesThatCardAndATapOpensTheArea) {
    serve("/expert-help/", 2);
    auto list = open(Json::object());
    ASSERT_TRUE(runUntil([&] { return list->data().size() == 2; }, 10));
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject("a1", "expert-help",
                                                                       ZUNObjectViewCountDatabase::Increase{1});
    ASSERT_TRUE(runUntil([&] { return list->data()[1]->viewCount != 5; }, 10));
    EXPECT_EQ(list->data()[0]->viewCount, 5u);
    list->didSelectItemAtIndexPath(*list->collectionView(), NSIndexPath::indexPathForItem(1, 0));
    auto page = std::dynamic_pointer_cast<ZUNExpertHelpRootViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->helpId(), "a1");
}

}  // namespace
