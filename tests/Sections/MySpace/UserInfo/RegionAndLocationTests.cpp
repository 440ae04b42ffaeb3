#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNRegion.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/CoreLocation/CLGeocoder.h"
#include "Platform/CoreLocation/CLLocationManager.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "Sections/MySpace/Location/ZUNDistrictsFile.h"
#include "Sections/MySpace/Location/ZUNLocationManager.h"
#include "Sections/MySpace/Location/ZUNPositionViewController.h"

namespace {

using Names = std::vector<std::string>;

// MARK: - Region forms

TEST(ZUNRegionForms, FromArrayAsATable) {
    struct Case {
        Names names;
        std::optional<std::string> country, province, city, district;
        Json dictionary;
        std::string shown;
    };
    const Case cases[] = {
        {{"广东", "广州", "天河区", "石牌"},
         "中国",
         "广东",
         "广州",
         "天河区",
         Json{{"country", "中国"}, {"province", "广东"}, {"city", "广州"}, {"district", "天河区"}},
         "广东 广州 天河区"},
        {{"广东", "广州"},
         "中国",
         "广东",
         "广州",
         std::nullopt,
         Json{{"country", "中国"}, {"province", "广东"}, {"city", "广州"}},
         "广东 广州"},
        // One name, any name: abroad, the name itself not kept.
        {{"Japan"}, "海外地区", std::nullopt, std::nullopt, std::nullopt, Json{{"country", "海外地区"}}, "海外地区"},
        {{}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, ""},
        // A municipality shows its name once.
        {{"北京", "北京", "朝阳区"},
         "中国",
         "北京",
         "北京",
         "朝阳区",
         Json{{"country", "中国"}, {"province", "北京"}, {"city", "北京"}, {"district", "朝阳区"}},
         "北京 朝阳区"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const auto region = ZUNRegion::regionFromArray(c.names);
        EXPECT_EQ(region->country, c.country);
        EXPECT_EQ(region->province, c.province);
        EXPECT_EQ(region->city, c.city);
        EXPECT_EQ(region->district, c.district);
        EXPECT_EQ(region->regionDictionary(), c.dictionary);
        EXPECT_EQ(region->regionString(), c.shown);
        EXPECT_EQ(region->isEmpty(), c.names.empty());
    }
}

TEST(ZUNRegionForms, StoredTextReadsBackTheSameRegion) {
    struct Case {
        Names names;
        std::string stored;
    };
    for (const auto& c : {Case{{"海外地区"}, "海外地区"}, Case{{"广东", "广州", "天河区"}, "广东,广州,天河区"},
                          Case{{"北京", "北京"}, "北京,北京"}}) {
        SCOPED_TRACE(c.stored);
        const auto region = ZUNRegion::regionFromArray(c.names);
        EXPECT_EQ(region->storedText(), c.stored);
        const auto back = ZUNRegion::regionFromStoredText(c.stored);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->regionDictionary(), region->regionDictionary());
    }
    const auto abroad = ZUNRegion::regionFromArray({"海外地区"});
    EXPECT_EQ(abroad->regionArray(), Names{"海外地区"});
    EXPECT_EQ(ZUNRegion::regionFromStoredText(""), nullptr);
}

// MARK: - Districts file

TEST(ZUNDistrictsFileShapes, OnlyAnObjectWithAProvincesArrayGivesProvinces) {
    struct Case {
        std::string text;
        bool gives;
    };
    for (const auto& c :
         {Case{R"({"provinces": []})", true}, Case{R"({"provinces": {}})", false}, Case{R"([1, 2])", false},
          Case{"not json", false}, Case{"", false}, Case{R"({"cities": []})", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZUNDistrictsFile::provincesFromData(c.text).has_value(), c.gives);
    }
    struct Entry {
        Json entry;
        std::optional<std::string> name;
        bool leaf;
    };
    for (const auto& e : {Entry{"天河区", "天河区", true}, Entry{Json{{"name", "广州"}}, "广州", true},
                          Entry{Json{{"name", "广州"}, {"districts", Json::array()}}, "广州", true},
                          Entry{Json{{"name", "广州"}, {"districts", Json::array({"天河区"})}}, "广州", false},
                          Entry{Json{{"name", 5}}, std::nullopt, true}, Entry{Json(7), std::nullopt, true}}) {
        SCOPED_TRACE(e.entry.dump());
        EXPECT_EQ(ZUNDistrictsFile::nameOfEntry(e.entry), e.name);
        EXPECT_EQ(ZUNDistrictsFile::isLeafEntry(e.entry), e.leaf);
    }
}

// MARK: - Location manager

std::shared_ptr<CLPlacemark> placemark(std::optional<std::string> iso, std::optional<std::string> country,
                                       std::optional<std::string> area, std::optional<std::string> locality,
                                       std::optional<std::string> subLocality) {
    auto place = std::make_shared<CLPlacemark>();
    place->ISOcountryCode = std::move(iso);
    place->country = std::move(country);
    place->administrativeArea = std::move(area);
    place->locality = std::move(locality);
    place->subLocality = std::move(subLocality);
    return place;
}

std::shared_ptr<CLLocation> fixAt(double latitude, double longitude) {
    return std::make_shared<CLLocation>(CLLocationCoordinate2DMake(latitude, longitude), 0, 50, 10, NSDate::date());
}

TEST(ZUNLocationNames, AddressFromPlacemarkAsATable) {
    struct Case {
        std::shared_ptr<CLPlacemark> place;
        std::optional<Names> names;
    };
    const Case cases[] = {
        {placemark("CN", "中国", "广东", "广州", "天河区"), Names{"广东", "广州", "天河区"}},
        {placemark("CN", "中国", "北京", std::nullopt, "朝阳区"), Names{"北京", "朝阳区"}},
        {placemark("CN", "中国", std::nullopt, std::nullopt, std::nullopt), Names{}},
        {placemark("JP", "日本", "東京都", "渋谷区", std::nullopt), Names{"日本"}},
        {placemark("JP", std::nullopt, "東京都", std::nullopt, std::nullopt), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place && c.place->ISOcountryCode ? *c.place->ISOcountryCode : "none");
        EXPECT_EQ(ZUNLocationManager::addressFromPlaceMark(c.place), c.names);
    }
}

// A logged-in user, the application server as a strict fake, one place in
// Guangzhou and one in Tokyo; the device on iOS 9.
class ZUNLocationManagerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        PlatformDevice::setSystemVersion("9.3");
        ZUNLocationManager::resetSharedManager();
        Flurry::resetRecording();
        server.answer("PUT", "/user-info/location", Json{{"status", "ok"}});
        server.answer("GET", "/shortcut/user-info/", Json{{"status", "ok"}, {"_id", "u1"}});
        addPlace(23.13, 113.26, "CN", "中国", "广东", "广州", "天河区");
        addPlace(35.66, 139.70, "JP", "日本", "東京都", "渋谷区", std::nullopt);
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
    }
    void TearDown() override {
        ZUNLocationManager::resetSharedManager();
        ApplicationServerTest::TearDown();
    }
    static void addPlace(double latitude, double longitude, std::string iso, std::string country, std::string area,
                         std::string locality, std::optional<std::string> sub) {
        PlatformPlacemarkTable::Entry entry;
        entry.coordinate = CLLocationCoordinate2DMake(latitude, longitude);
        entry.placemark = placemark(iso, country, area, locality, sub);
        PlatformPlacemarkTable::addEntry(entry);
    }
    struct Answer {
        std::optional<Names> names;
        long code = -1;
        double at = 0;
    };
    // Asks for the address; the answers arrive in `answers`.
    void ask() {
        const auto manager = ZUNLocationManager::manager();
        manager->requestAddress([this](const std::optional<Names>& names, long code) {
            answers.push_back({names, code, NSDate::date().timeIntervalSince1970()});
        });
    }
    bool waitForAnswers(std::size_t count) {
        return advanceUntil([&] { return answers.size() >= count; }, 2);
    }
    bool waitForLocationBodies(std::size_t count) {
        return advanceUntil([&] { return locationBodies().size() >= count; }, 5);
    }
    std::vector<Json> locationBodies() const {
        std::vector<Json> bodies;
        for (const auto& request : server.requests())
            if (request.method == "PUT" && request.path == "/user-info/location") bodies.push_back(request.body);
        return bodies;
    }
    std::vector<Answer> answers;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
};

TEST_F(ZUNLocationManagerTest, FirstRequestAsksPermissionThenLocatesAndReportsThePlaceToTheServerOnly) {
    int started = 0;
    ZUNLocationManager::manager()->startLoading = [&] { ++started; };
    ask();
    runUntilIdle();
    EXPECT_EQ(PlatformLocationServices::shownAuthorizationPrompt(), std::optional<std::string>("whenInUse"));
    ASSERT_TRUE(PlatformLocationServices::answerAuthorizationPrompt(true));
    runUntilIdle();
    EXPECT_EQ(started, 1);
    PlatformLocationServices::simulateLocation(fixAt(23.13, 113.26));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers[0].names, (Names{"广东", "广州", "天河区"}));
    EXPECT_EQ(answers[0].code, 0);
    ASSERT_TRUE(waitForLocationBodies(1));
    const auto bodies = locationBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["country"], "中国");
    EXPECT_EQ(bodies[0]["province"], "广东");
    EXPECT_EQ(bodies[0]["district"], "天河区");
    EXPECT_DOUBLE_EQ(bodies[0]["latitude"].get<double>(), 23.13);
    EXPECT_DOUBLE_EQ(bodies[0]["longitude"].get<double>(), 113.26);
    // The coordinates reach no analytics service.
    EXPECT_FALSE(Flurry::recordedState().location.has_value());
}

TEST_F(ZUNLocationManagerTest, APlaceIsReusedForMinutesOnlyThenLocatedAgain) {
    PlatformLocationServices::setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
    ask();
    runUntilIdle();
    PlatformLocationServices::simulateLocation(fixAt(23.13, 113.26));
    ASSERT_TRUE(waitForAnswers(1));

    // Soon after: the same place, 0.45 s later, without locating.
    ask();
    runUntilIdle();
    EXPECT_FALSE(ZUNLocationManager::manager()->locationManager()->platformIsRequestingLocation());
    advance(0.4);
    runUntilIdle();
    EXPECT_EQ(answers.size(), 1u);
    advance(0.06);
    runUntilIdle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].names, (Names{"广东", "广州", "天河区"}));

    // Both reports arrived (before the clock jumps past their time-outs).
    ASSERT_TRUE(waitForLocationBodies(2));
    // The user moved to Tokyo; a later request locates again.
    advance(ZUNLocationManager::kPlaceReuseSeconds + 1);
    runUntilIdle();
    ask();
    runUntilIdle();
    EXPECT_TRUE(ZUNLocationManager::manager()->locationManager()->platformIsRequestingLocation());
    PlatformLocationServices::simulateLocation(fixAt(35.66, 139.70));
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(answers[2].names, (Names{"日本"}));
    ASSERT_TRUE(waitForLocationBodies(3));
    // Each request sends the place it answered with (they may arrive in any
    // order).
    const auto bodies = locationBodies();
    ASSERT_EQ(bodies.size(), 3u);
    const Json tokyo{{"country", "海外地区"}, {"latitude", 35.66}, {"longitude", 139.70}};
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), tokyo), 1);
}

TEST_F(ZUNLocationManagerTest, ADenialReportsSixOnceToTheAddressCallback) {
    struct Case {
        const char* name;
        bool deniedBefore;  // denied in Settings before the request, else in the prompt
    };
    for (const auto& c : {Case{"at request time", true}, Case{"in the prompt", false}}) {
        SCOPED_TRACE(c.name);
        ZUNLocationManager::resetSharedManager();
        PlatformLocationServices::setAuthorizationStatus(c.deniedBefore ? kCLAuthorizationStatusDenied
                                                                        : kCLAuthorizationStatusNotDetermined);
        answers.clear();
        ask();
        runUntilIdle();
        if (!c.deniedBefore) {
            ASSERT_TRUE(PlatformLocationServices::answerAuthorizationPrompt(false));
        }
        ASSERT_TRUE(waitForAnswers(1));
        advance(1);
        runUntilIdle();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].names, std::nullopt);
        EXPECT_EQ(answers[0].code, 6);
        if (c.deniedBefore) {
            const auto alert = PlatformAlertRecorder::frontmostAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->alertRecord().title, std::optional<std::string>("无法定位"));
        }
    }
    EXPECT_TRUE(locationBodies().empty());
}

TEST_F(ZUNLocationManagerTest, AGrantAfterADenialLocatesAgain) {
    PlatformLocationServices::setAuthorizationStatus(kCLAuthorizationStatusDenied);
    int started = 0;
    ZUNLocationManager::manager()->startLoading = [&] { ++started; };
    ask();
    ASSERT_TRUE(waitForAnswers(1));
    PlatformLocationServices::setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
    runUntilIdle();
    EXPECT_EQ(started, 1);
    PlatformLocationServices::simulateLocation(fixAt(23.13, 113.26));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answers[1].code, 0);
}

TEST_F(ZUNLocationManagerTest, APlaceInChinaWithoutNamesIsNotSent) {
    PlatformPlacemarkTable::setEntries({});
    addPlace(30.0, 100.0, "CN", "中国", "", "", std::nullopt);
    PlatformPlacemarkTable::Entry bare;
    bare.coordinate = CLLocationCoordinate2DMake(31.0, 101.0);
    bare.placemark = placemark("CN", "中国", std::nullopt, std::nullopt, std::nullopt);
    PlatformPlacemarkTable::setEntries({bare});
    PlatformLocationServices::setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
    ask();
    runUntilIdle();
    PlatformLocationServices::simulateLocation(fixAt(31.0, 101.0));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers[0].names, Names{});
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(locationBodies().empty());
}

// MARK: - Region picker

class ZUNPositionPickerTest : public ZUNLocationManagerTest {
protected:
    void SetUp() override {
        ZUNLocationManagerTest::SetUp();
        const auto file =
            std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / ZUNDistrictsFile::kRelativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << Json{
            {"provinces",
             Json::array(
                 {Json{{"name", "北京"},
                       {"cities",
                        Json::array({Json{{"name", "北京"}, {"districts", Json::array({"东城区", "朝阳区"})}}})}},
                  Json{{"name", "广东"},
                       {"cities",
                        Json::array({Json{{"name", "深圳"}, {"districts", Json::array({"南山区"})}},
                                     Json{{"name", "广州"}, {"districts", Json::array({"越秀区", "天河区"})}}})}},
                  Json{{"name", "西藏"}}})}}.dump();
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(
            Json{{"_id", "u1"}, {"region", {{"country", "中国"}, {"province", "广东"}, {"city", "广州"}}}}));
        runUntilIdle();
        picker = ZUNPositionViewController::initWithCompletion(
            [this](const std::shared_ptr<ZUNRegion>& region) { chosen.push_back(region); });
        navigation->pushViewController(picker, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    void tap(const std::shared_ptr<UITableViewController>& page, NSInteger section, NSInteger row) {
        page->tableView()->selectRowAtIndexPath(NSIndexPath::indexPathForRow(row, section), false,
                                                UITableViewScrollPositionNone);
        page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(row, section));
        runUntilIdle();
        advance(0.5);
        window->layoutIfNeeded();
    }
    std::shared_ptr<UITableViewController> top() const {
        return std::dynamic_pointer_cast<UITableViewController>(navigation->viewControllers().back());
    }
    std::string rowText(const std::shared_ptr<UITableViewController>& page, NSInteger section, NSInteger row) const {
        auto cell = page->cellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(row, section));
        return cell->textLabel()->text().value_or("");
    }
    std::shared_ptr<ZUNPositionViewController> picker;
    std::vector<std::shared_ptr<ZUNRegion>> chosen;
};

TEST_F(ZUNPositionPickerTest, ChoosesByHandWithTheUsersPlacesFirst) {
    ASSERT_EQ(picker->dataSource().size(), 3u);
    // The user's province first, the former first in its place.
    EXPECT_EQ(rowText(picker, 1, 0), "广东");
    EXPECT_EQ(rowText(picker, 1, 1), "北京");
    EXPECT_EQ(rowText(picker, 2, 0), "海外地区");
    EXPECT_FALSE(picker->isLastLevel(NSIndexPath::indexPathForRow(0, 1)));
    EXPECT_TRUE(picker->isLastLevel(NSIndexPath::indexPathForRow(0, 2)));

    tap(picker, 1, 0);
    auto cities = top();
    ASSERT_NE(cities, picker);
    EXPECT_EQ(rowText(cities, 0, 0), "广州");  // the user's city first
    tap(cities, 0, 0);
    auto districts = top();
    EXPECT_EQ(rowText(districts, 0, 1), "天河区");
    tap(districts, 0, 1);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->regionArray(), (Names{"广东", "广州", "天河区"}));

    tap(picker, 2, 0);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1]->regionDictionary(), (Json{{"country", "海外地区"}}));
}

TEST_F(ZUNPositionPickerTest, TheLocatedPlaceIsChosenFromTheCurrentLocationRow) {
    const auto cell = picker->currentPositionCell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->status(), 0);
    EXPECT_EQ(cell->textLabel()->text(), std::optional<std::string>("正在定位"));
    tap(picker, 0, 0);  // while locating: nothing
    EXPECT_TRUE(chosen.empty());
    ASSERT_TRUE(PlatformLocationServices::answerAuthorizationPrompt(true))
        << PlatformLocationServices::consoleMessages().size() << " "
        << PlatformLocationServices::authorizationPromptsShown().size();
    runUntilIdle();
    PlatformLocationServices::simulateLocation(fixAt(35.66, 139.70));
    for (int i = 0; i < 20 && cell->status() != 2; ++i) {
        runUntilIdle();
        advance(0.05);
    }
    EXPECT_EQ(cell->status(), 2);
    EXPECT_EQ(cell->textLabel()->text(), std::optional<std::string>("日本"));
    tap(picker, 0, 0);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->country, std::optional<std::string>("海外地区"));
}

TEST_F(ZUNPositionPickerTest, ADeniedLocationShowsTheRetryRow) {
    ASSERT_TRUE(PlatformLocationServices::answerAuthorizationPrompt(false));
    const auto cell = picker->currentPositionCell();
    for (int i = 0; i < 20 && cell->status() != 1; ++i) {
        runUntilIdle();
        advance(0.05);
    }
    EXPECT_EQ(cell->status(), 1);
    EXPECT_EQ(cell->textLabel()->text(), std::optional<std::string>("无法定位，点击重试"));
}

}  // namespace
