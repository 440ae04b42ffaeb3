// The drawn scroll step of the lists that have no benchmark of their own,
// measured as the feed's is (bench/BenchDrawnSteps.h: the list scrolled a
// screen's height a step from its top to its end, laid out and drawn into a
// screen-size picture at scale 2 at every step, the median and the largest
// step; every row wholly on screen must draw ink), each with its first drawn
// step in a new process:
//  - my messages (BM_MyMessagesDrawnStep): 120 stored unseen messages (the
//    screen shows them without asking the server), each with its sender's
//    avatar, a comment of one to four lines and the commented picture;
//  - a display wall (BM_DisplayWallDrawnStep): its page with 60 photos of
//    the newest sort, paged in from the fake application server on loopback
//    before the scroll (the last page asked until the list had them all);
//  - the game ranking (BM_GameRankingDrawnStep): 100 rows of a game's weekly
//    board, paged in the same way.
// The pictures' addresses are on the loopback discard port with their images
// put in the memory cache first, so no picture request leaves the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppHost/ApplicationServer/FakeApplicationServer.h"
#include "BenchDrawnSteps.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "FakeDisplayWallRoutes.h"
#include "FakeRankingRoutes.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNRemoteDataTableViewController.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/DisplayWall/Activity/ZUNActivityByIDViewController.h"
#include "Sections/DisplayWall/Lists/ZUNDisplayWallTableViewController.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"
#include "Sections/Presents/Ranking/ZUNRankingListViewController.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

const int kMyMessages = benchSize(120, 30);
const int kWallPhotos = benchSize(60, 20);
const std::size_t kRankingRows = benchSize<std::size_t>(100, 30);

// Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string.
std::string numbered(std::string prefix, int i, const char* suffix = "") {
    prefix += std::to_string(i);
    prefix += suffix;
    return prefix;
}

// A picture of the size, of one grey, in the memory cache under the address.
void cachePicture(const std::string& url, std::size_t width, std::size_t height) {
    static std::map<std::pair<std::size_t, std::size_t>, std::shared_ptr<UIImage>> pictures;
    auto& picture = pictures[{width, height}];
    if (!picture) {
        std::vector<std::uint8_t> rgba(width * height * 4, 170);
        for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) rgba[alpha] = 255;
        picture = UIImage::imageWithRGBAData(width, height, std::move(rgba), 2);
    }
    ZUNImageCache::sharedImageCache()->storeImage(
        picture, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(url)));
}

void logIn(const std::string& userId) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = userId;
    user->nickname = "阿宁";
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

// Pumps the main run loop until done() and nothing is under way (requests,
// background blocks); false after 60 s of real time (a hang).
bool settleUntil(const std::function<bool()>& done) {
    return PlatformRunUntilQuiet(60, [&] { return !done(); }) && done();
}

// The controller pushed on a navigation controller in a phone-sized window.
struct OnScreen {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> screen;

    explicit OnScreen(std::shared_ptr<UIViewController> controller) : screen(std::move(controller)) {
        window->setRootViewController(ZUNUINavigationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
    }
    ~OnScreen() {
        window->setRootViewController(nullptr);
        NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
    }
};

// The application server on loopback, the app's configured host (made before
// anything reads the bundle, by every list's set-up; it serves the whole run).
std::shared_ptr<FakeApplicationServer> applicationServer() {
    static const auto server = [] {
        auto made = std::make_shared<FakeApplicationServer>();
        made->useAsConfiguredHost(benchSandbox().root / "AppBundle");
        return made;
    }();
    return server;
}

// Load-more at the list's end until it holds count rows (rows() answers how
// many it holds).
bool pageIn(UIScrollView& list, const std::function<std::size_t()>& rows, std::size_t count) {
    for (int pages = 0; rows() < count && pages < 100; ++pages) {
        const std::size_t before = rows();
        zun_triggerInfiniteScrolling(list);
        if (!settleUntil([&] { return rows() > before; })) return false;
    }
    return rows() >= count;
}

// ---- My messages ----

Json myMessages() {
    static const char* const kComments[] = {
        "这一局打得真不错，下次再一起开黑吧！", "攻略写得很详细，第三关的走位终于学会了，谢谢分享。Good guide, thanks!",
        "同意楼上，这个阵容在高分段也很好用，不过要注意对面的控制技能，别一起被抓。",
        "周末的比赛报名了吗？我们队还差一个辅助，有兴趣的话私信我，晚上八点开始练习。"};
    Json items = Json::array();
    for (int i = 0; i < kMyMessages; ++i) {
        const std::string avatar = numbered("http://127.0.0.1:9/avatars/", i % 20, ".jpg");
        const std::string image = numbered("http://127.0.0.1:9/commented/", i % 20, ".jpg");
        cachePicture(avatar, 80, 80);
        cachePicture(image, 120, 120);
        items.push_back({{"_id", numbered("m", i)},
                         {"time", 1767225600 - i * 600},
                         {"detail", "回复了你的评论"},
                         {"image", {{"url", image}, {"class", "article"}}},
                         {"entry", {{"type", "article"}, {"params", {{"article_id", numbered("a", i)}}}}},
                         {"content",
                          {{"text", kComments[i % 4]},
                           {"event", i % 3 ? "评论了你" : "赞了你"},
                           {"nickname", numbered("玩家", i % 20)},
                           {"avatar", avatar},
                           {"user_id", numbered("u", i % 20)}}}});
    }
    return Json{{"version", "v2"}, {"items", items}};
}

std::unique_ptr<BenchDrawnSteps> myMessagesScreen() {
    applicationServer();
    PlatformClock::useManualClock();
    logIn("u1");
    ZUNMyMessageViewController::setLocalVersion("v1");
    if (!ZUNMySpaceDataBase::saveMyMessage(myMessages())) return nullptr;
    auto screen = std::make_shared<ZUNMyMessageViewController>();
    auto shown = std::make_shared<OnScreen>(screen);
    if (!settleUntil([&] { return screen->dataSource().size() == static_cast<std::size_t>(kMyMessages); }))
        return nullptr;
    const std::shared_ptr<UITableView> table = screen->tableView();
    table->layoutIfNeeded();
    return std::make_unique<BenchDrawnSteps>(table, benchVisibleCells(table), shown);
}

// ---- A display wall ----

std::unique_ptr<BenchDrawnSteps> displayWall() {
    const auto server = applicationServer();
    PlatformClock::useManualClock();
    static FakeDisplayWallRoutes routes(*server);
    logIn("u1");
    Json photos = FakeDisplayWallRoutes::photos("p", "w1", kWallPhotos);
    for (auto& photo : photos) {
        photo["desc"] = "周末的比赛截图，这一波团战打得真漂亮！";
        cachePicture(photo["url"].get<std::string>(), 750, 560);
    }
    routes.setWall("w1", 4102444800, photos, photos);
    auto page = ZUNActivityByIDViewController::initWithEntryParams(Json{{"wall_id", "w1"}});
    auto shown = std::make_shared<OnScreen>(page);
    const auto list = [&] { return page->activityTableVC(); };
    if (!settleUntil([&] { return list() && list()->activity() != nullptr && !list()->isRefreshing(); }))
        return nullptr;
    const auto table = list()->tableView();
    const auto photosListed = [&] { return list()->gotDisplayArray().size(); };
    if (!pageIn(*table, photosListed, kWallPhotos)) return nullptr;
    table->layoutIfNeeded();
    return std::make_unique<BenchDrawnSteps>(table, benchVisibleCells(table), shown);
}

// ---- The game ranking ----

std::unique_ptr<BenchDrawnSteps> gameRanking() {
    const auto server = applicationServer();
    PlatformClock::useManualClock();
    static FakeRankingRoutes routes(
        *server, "kdlw",
        std::vector<FakeRankingRoutes::Category>{{"week", "周榜", kRankingRows}, {"total", "总榜", 10}});
    ZUNShellServices::shared().installedAppsGameCode = [] { return std::vector<std::string>{}; };
    auto screen = ZUNRankingListViewController::initWithEntryParams(Json{{"game_code", "kdlw"}});
    auto shown = std::make_shared<OnScreen>(screen);
    const auto rows = [&] { return screen->dataViewController() ? screen->dataViewController()->dataCount() : 0; };
    if (!settleUntil([&] { return rows() > 0; })) return nullptr;
    const auto table = screen->dataViewController()->tableView();
    if (!pageIn(*table, rows, kRankingRows)) return nullptr;
    table->layoutIfNeeded();
    return std::make_unique<BenchDrawnSteps>(table, benchVisibleCells(table), shown);
}

void BM_MyMessagesDrawnStep(benchmark::State& state) {
    benchDrawnStep(state, myMessagesScreen);
}
BENCHMARK(BM_MyMessagesDrawnStep)->Unit(benchmark::kMillisecond);

void BM_DisplayWallDrawnStep(benchmark::State& state) {
    benchDrawnStep(state, displayWall);
}
BENCHMARK(BM_DisplayWallDrawnStep)->Unit(benchmark::kMillisecond);

void BM_GameRankingDrawnStep(benchmark::State& state) {
    benchDrawnStep(state, gameRanking);
}
BENCHMARK(BM_GameRankingDrawnStep)->Unit(benchmark::kMillisecond);

void BM_MyMessagesFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "my-messages");
}
BENCHMARK(BM_MyMessagesFirstDrawnStep)->Iterations(benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayWallFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "display-wall");
}
BENCHMARK(BM_DisplayWallFirstDrawnStep)->Iterations(benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GameRankingFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "ranking");
}
BENCHMARK(BM_GameRankingFirstDrawnStep)->Iterations(benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchDrawnStepsMain(
        argc, argv, {{"my-messages", myMessagesScreen}, {"display-wall", displayWall}, {"ranking", gameRanking}});
}
