// The user's own wall photos: stored sends head the list and are sent again,
// a header row over every photo, paging counted with the pending photos, the
// empty placeholder, and deletes that keep the table's rows and the data in
// step.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "DisplayWallSendTestSupport.h"
#include "FakeDisplayWallRoutes.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/DisplayWall/MyUploads/ZUNMyUploadsViewController.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Screen = ZUNMyUploadsViewController;
using Routes = FakeDisplayWallRoutes;

constexpr std::int64_t kMyWallEnd = 4102444800;  // 2100

class MyUploadsScreenTest : public DisplayWallSendTest {
protected:
    void SetUp() override {
        DisplayWallSendTest::SetUp();
        walls = std::make_unique<Routes>(server);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
    }
    void TearDown() override {
        advance(5.0);
        window.reset();
        runUntilIdle();
        DisplayWallSendTest::TearDown();
    }
    // Wall "w1" with the user's photos m1..m<count> and one of somebody else.
    void setMyPhotos(int count) {
        Json newest = Json::array();
        for (int i = 1; i <= count; ++i) newest.push_back(Routes::photo("m" + std::to_string(i), "w1", "u1", 0));
        newest.push_back(Routes::photo("x1", "w1", "sender", 0));
        walls->setWall("w1", kMyWallEnd, newest, Json::array());
    }
    std::shared_ptr<Screen> open() {
        screen = std::make_shared<Screen>();
        navigation = ZUNUINavigationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        EXPECT_TRUE(settle([&] { return !screen->isRefreshingData(); }));
        runUntilIdle();
        return screen;
    }
    void expectTableInStep() const {
        EXPECT_EQ(static_cast<std::size_t>(screen->tableView()->numberOfRowsInSection(0)),
                  2 * screen->displayArray().size());
    }
    static std::string idOf(const std::shared_ptr<ZUNDisplayModel>& model) {
        return model && model->identifier.is_string() ? model->identifier.get<std::string>() : std::string();
    }

    std::unique_ptr<Routes> walls;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<Screen> screen;
};

TEST_F(MyUploadsScreenTest, StoredSendsHeadTheListAndPagingCountsThem) {
    routes->tokensGiven = 0;
    sendAndStore(record("10.5"));
    ASSERT_TRUE(waitForAnnouncements(1));
    runUntilIdle();
    setMyPhotos(2);
    const std::size_t tokensBefore = routes->tokenRequests();

    open();
    const auto first = walls->requests("GET", Routes::minePath());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].queryItem("start"), "0");
    EXPECT_EQ(first[0].queryItem("sort"), "new");
    ASSERT_EQ(screen->displayArray().size(), 3u);
    EXPECT_EQ(screen->displayArray()[0]->sendingIdentifier, "10.5");
    EXPECT_EQ(idOf(screen->displayArray()[1]), "m1");
    EXPECT_EQ(idOf(screen->displayArray()[2]), "m2");
    expectTableInStep();
    EXPECT_GT(routes->tokenRequests(), tokensBefore) << "the stored send went again";
    // Row 2i is the header of photo i, row 2i + 1 its photo.
    EXPECT_EQ(screen->displayModeForIndex(3), screen->displayArray()[1]);
    auto header = std::dynamic_pointer_cast<ZUNMyUploadsActivityCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->nameLabel()->text(), "wall w1");
    EXPECT_EQ(header->tagLabel()->text(), "进行");
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)).size.height, 44);

    screen->getMoreDisplays();
    ASSERT_TRUE(settle([&] { return walls->requests("GET", Routes::minePath()).size() == 2; }));
    EXPECT_EQ(walls->requests("GET", Routes::minePath()).back().queryItem("start"), "3");
    EXPECT_EQ(walls->refused, 0);
}

TEST_F(MyUploadsScreenTest, NoPhotosAndNoSendsShowThePlaceholderWithoutScrolling) {
    walls->setWall("w1", kMyWallEnd, Routes::photos("x", "w1", 2), Json::array());
    open();
    EXPECT_TRUE(screen->displayArray().empty());
    EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    expectTableInStep();
}

TEST_F(MyUploadsScreenTest, ASentPhotoTurnsIntoTheServersRowWhereItStands) {
    setMyPhotos(1);
    sendAndStore(record("20.5"));  // on its way when the screen opens
    open();
    ASSERT_TRUE(waitForAnnouncements(1));
    runUntilIdle();
    ASSERT_EQ(screen->displayArray().size(), 2u);
    EXPECT_EQ(screen->displayArray()[0]->status, ZUNDisplayPhotoSendStateSent);
    EXPECT_EQ(idOf(screen->displayArray()[0]), "wall-image-1");
    EXPECT_TRUE(screen->sendingPhotos().empty());
    EXPECT_EQ(storedCount(), 0u);
    expectTableInStep();
}

TEST_F(MyUploadsScreenTest, DeletesKeepTheTableAndTheDataInStep) {
    setMyPhotos(2);
    open();
    ASSERT_EQ(screen->displayArray().size(), 2u);

    // A photo deleted on an activity page above: by identifier only.
    screen->deleteRowAndDataWithImageId("nobody");
    EXPECT_EQ(screen->displayArray().size(), 2u);
    screen->deleteRowAndDataWithImageId("m1");
    ASSERT_EQ(screen->displayArray().size(), 1u);
    EXPECT_EQ(idOf(screen->displayArray()[0]), "m2");
    expectTableInStep();

    // The last photo from its photo page: the placeholder, back to the list.
    screen->toDetailPageBlock(0);
    runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(navigation->topViewController()));
    screen->detailBarButtonClickAction();
    auto sheet = PlatformAlertRecorder::frontmostAlert();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->alertRecord().title, "确定删除图片？");
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));  // "删除"
    ASSERT_TRUE(settle([&] { return screen->displayArray().empty(); }));
    runUntilIdle();
    EXPECT_EQ(walls->requests("DELETE", Routes::imagePath("w1", "m2")).size(), 1u);
    expectTableInStep();
    EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Empty);
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), screen) << "back to the list";

    // Without the operated photo nothing is asked.
    screen->setIdForOperation(std::nullopt);
    screen->actionSheetClickedButtonAtIndex(nullptr, 0);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("删除失败"));
}

TEST(MyUploadsActivityCell, TheTagTellsTheWallsState) {
    struct Case {
        std::uint64_t state;
        const char* tag;
        bool spinning;
    };
    for (const Case& c : {Case{ZUNDisplayWallStateRunning, "进行", false}, Case{ZUNDisplayWallStateNoEndTime, "", true},
                          Case{ZUNDisplayWallStateEnded, "结束", false}}) {
        ZUNMyUploadsActivityCell cell(UITableViewCellStyleDefault,
                                      std::string(ZUNMyUploadsActivityCell::kReuseIdentifier));
        ZUNDisplayModel model;
        model.wallName = "最美截图";
        model.activityStatus = c.state;
        cell.setupWithModel(model);
        EXPECT_EQ(cell.nameLabel()->text(), "最美截图");
        EXPECT_EQ(cell.tagLabel()->text(), c.tag) << c.state;
        EXPECT_EQ(cell.indicator()->isAnimating(), c.spinning) << c.state;
        EXPECT_EQ(cell.indicator()->isHidden(), !c.spinning) << c.state;
    }
}

}  // namespace
