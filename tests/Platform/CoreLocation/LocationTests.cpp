/*
 * Drives the location manager and the geocoder through simulated services: the authorization
 * prompt, fixes, time-outs, reachability and a table of places. The location tests turn each
 * delegate call into a line of text and compare the whole list, so order and number of calls are
 * checked together. Some answers come inside the simulating call and others only on a later turn
 * of the run loop; a test therefore checks before and after running until idle. Lists are cleared
 * between phases, so each comparison covers just its own phase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/CoreLocation/CLError.h"
#include "Platform/CoreLocation/CLGeocoder.h"
#include "Platform/CoreLocation/CLLocationManager.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "PlatformTest.h"

namespace {

// Logs what the manager tells it.
class LocationLog : public CLLocationManagerDelegate {
public:
    void locationManagerDidUpdateLocations(const std::shared_ptr<CLLocationManager>&,
                                           const std::vector<std::shared_ptr<CLLocation>>& fixes) override {
        // to_string writes six decimals, and the cuts keep four: 23.130000 becomes 23.1300 in 7
        // characters and 113.260000 becomes 113.2600 in 8. This suits latitudes with two digits
        // before the point and longitudes with three, so new test places should keep to that.
        for (const auto& fix : fixes)
            calls.push_back("update " + std::to_string(fix->coordinate().latitude).substr(0, 7) + " " +
                            std::to_string(fix->coordinate().longitude).substr(0, 8));
    }
    void locationManagerDidFailWithError(const std::shared_ptr<CLLocationManager>&, const NSErrorPtr& error) override {
        calls.push_back("fail " + error->domain() + " " + std::to_string(error->code()));
    }
    void locationManagerDidChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>&,
                                                     CLAuthorizationStatus status) override {
        // The status is logged as its number: 0 is not determined, 2 denied and 4 authorized when
        // in use.
        calls.push_back("status " + std::to_string(status));
    }
    // Grows until a test clears it; the first entry, from SetUp, is the starting status.
    std::vector<std::string> calls;
};

// Only place and accuracy, in metres, differ between tests. The accuracy decides whether a
// one-shot request takes the fix.
std::shared_ptr<CLLocation> fixAt(double latitude, double longitude, double accuracy) {
    return std::make_shared<CLLocation>(CLLocationCoordinate2DMake(latitude, longitude), 20, accuracy, 10,
                                        NSDate::date());
}

// Gives each test a manager with a listening delegate. Both objects are members and so are built
// before SetUp runs; the delegate is attached only after the base class has prepared the platform.
class Location : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        manager->setDelegate(log);
        // Sets the limit for one-shot requests: a fix of 1000 metres or better ends them.
        manager->setDesiredAccuracy(kCLLocationAccuracyKilometer);
        runUntilIdle();  // the first status
    }
    std::shared_ptr<CLLocationManager> manager = std::make_shared<CLLocationManager>();
    std::shared_ptr<LocationLog> log = std::make_shared<LocationLog>();
};

TEST_F(Location, TheUsersDenialReportsTheDeniedError) {
    EXPECT_EQ(log->calls, std::vector<std::string>{"status 0"});  // a new manager hears the status
    log->calls.clear();

    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(PlatformLocationServices::shownAuthorizationPrompt(), "whenInUse");
    manager->requestLocation();  // waits for the answer
    runUntilIdle();
    // While the prompt is open the request neither fails nor delivers, even after the run loop has
    // gone idle.
    EXPECT_TRUE(log->calls.empty());
    EXPECT_TRUE(PlatformLocationServices::answerAuthorizationPrompt(false));
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusDenied);
    // Both calls arrive within the answer itself, with no turn in between: first the new status,
    // then the failure of the request that was waiting.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"status 2", "fail kCLErrorDomain 1"}));
    log->calls.clear();

    // Denied: asking again shows nothing; updates fail on the next turn.
    manager->requestWhenInUseAuthorization();
    EXPECT_FALSE(PlatformLocationServices::shownAuthorizationPrompt());
    manager->startUpdatingLocation();
    // The failure must not come from inside startUpdatingLocation; it needs a turn of the run
    // loop.
    EXPECT_TRUE(log->calls.empty());
    runUntilIdle();
    EXPECT_EQ(log->calls, std::vector<std::string>{"fail kCLErrorDomain 1"});
    PlatformLocationServices::simulateLocation(fixAt(23.1, 113.3, 50));
    // The one entry is the failure from before.
    EXPECT_EQ(log->calls.size(), 1u);  // no fix reaches a denied app
}

TEST_F(Location, UpdatesDeliverEveryFixAndAOneShotRequestTakesAnAccurateOne) {
    PlatformLocationServices::setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
    // Setting the status directly may be reported as well; clearing keeps the comparisons below to
    // fixes.
    log->calls.clear();
    manager->startUpdatingLocation();
    PlatformLocationServices::simulateLocation(fixAt(23.13, 113.26, 65));
    // A second fix within the desired accuracy of the first (about 100 m away) is delivered too.
    PlatformLocationServices::simulateLocation(fixAt(23.1309, 113.26, 65));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"update 23.1300 113.2600", "update 23.1309 113.2600"}));
    // With a distance filter, fixes closer than it are not.
    manager->setDistanceFilter(500);
    // The filter measures from the last delivered fix, 23.1309. This one is 0.0009 degrees or
    // about 100 m away and is dropped; the next, at 23.14, is about 1 km away and passes.
    PlatformLocationServices::simulateLocation(fixAt(23.1318, 113.26, 65));
    PlatformLocationServices::simulateLocation(fixAt(23.14, 113.26, 65));
    EXPECT_EQ(log->calls.back(), "update 23.1400 113.2600");
    EXPECT_EQ(log->calls.size(), 3u);
    manager->stopUpdatingLocation();
    // The last fix stays readable after updating has stopped.
    EXPECT_EQ(manager->location()->coordinate().latitude, 23.14);
    log->calls.clear();

    // One shot: a fix worse than a kilometre waits; a good one ends it.
    manager->requestLocation();
    PlatformLocationServices::simulateLocation(fixAt(30.0, 120.0, 3000));
    EXPECT_TRUE(log->calls.empty());
    // 800 is within the desired 1000, so this fix ends the request. The far better one that
    // follows comes too late: the first good enough fix wins, not the best.
    PlatformLocationServices::simulateLocation(fixAt(30.01, 120.0, 800));
    PlatformLocationServices::simulateLocation(fixAt(30.02, 120.0, 10));
    EXPECT_EQ(log->calls, std::vector<std::string>{"update 30.0100 120.0000"});
    EXPECT_FALSE(manager->platformIsRequestingLocation());
    log->calls.clear();

    // Without a good fix it takes the best one seen after the time-out, or fails.
    manager->requestLocation();
    PlatformLocationServices::simulateLocation(fixAt(31.0, 121.0, 5000));
    // Neither 5000 nor 2000 meets the limit of 1000, so both are held back; at the time-out the
    // one with 2000 is delivered as the better of the two.
    PlatformLocationServices::simulateLocation(fixAt(31.1, 121.0, 2000));
    advance(CLLocationManager::kRequestTimeout);
    // A fresh request does not fall back on fixes seen during the previous one. With none of its
    // own it ends in error 0, location unknown.
    manager->requestLocation();
    advance(CLLocationManager::kRequestTimeout);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"update 31.1000 121.0000", "fail kCLErrorDomain 0"}));
}

TEST_F(Location, AGrantedPromptLetsAWaitingRequestGoOn) {
    manager->requestWhenInUseAuthorization();
    // Asked while the prompt is still open, so the request has to be remembered until the answer
    // comes.
    manager->requestLocation();
    PlatformLocationServices::answerAuthorizationPrompt(true);
    PlatformLocationServices::simulateLocation(fixAt(39.9, 116.4, 100));
    // The list was not cleared after SetUp, hence the leading status 0. The fix arrives within the
    // simulating call.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"status 0", "status 4", "update 39.9000 116.4000"}));
    // Services switched off: failure at once, on the next turn.
    PlatformLocationServices::setLocationServicesEnabled(false);
    manager->requestLocation();
    runUntilIdle();
    // Switched-off services report the same code as a denial, although the app's own authorization
    // is still granted.
    EXPECT_EQ(log->calls.back(), "fail kCLErrorDomain 1");
}

// Fills the place table with two overlapping districts and one entry without a radius, then asks
// the geocoder about points in and around them.
class Geocoding : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        std::string error;
        auto entries = PlatformPlacemarkTable::entriesFromJSON(Json::parse(R"([
            {"latitude": 23.1291, "longitude": 113.2644, "radius": 5000, "ISOcountryCode": "CN", "country": "中国",
             "administrativeArea": "广东省", "locality": "广州市", "subLocality": "越秀区"},
            {"latitude": 23.1200, "longitude": 113.3300, "radius": 3000, "ISOcountryCode": "CN", "country": "中国",
             "administrativeArea": "广东省", "locality": "广州市", "subLocality": "天河区"},
            {"latitude": 35.6895, "longitude": 139.6917, "ISOcountryCode": "JP", "country": "日本"}
        ])"),
                                                               &error);
        // A refused table stops the test here with the reader's reason, before the optional is
        // used.
        ASSERT_TRUE(entries) << error;
        PlatformPlacemarkTable::setEntries(std::move(*entries));
    }
    // The answer to one reverse geocoding: the sub-locality or country, or the error code.
    std::string reverse(double latitude, double longitude) {
        // The handler writes to this local by reference, so the run until idle below has to finish
        // before the method returns. Staying empty until then also shows that the answer did not
        // come at once.
        std::optional<std::string> answer;
        geocoder->reverseGeocodeLocation(
            fixAt(latitude, longitude, 65), [&](const auto& placemarks, const NSErrorPtr& error) {
                if (error) {
                    answer = "error " + std::to_string(error->code());
                } else {
                    const auto& place = *placemarks.at(0);
                    // The location printed is the placemark's own, so the expected texts show that
                    // it carries the point asked for and not the centre of the table entry.
                    answer = place.subLocality.value_or(place.country.value_or("?")) + " at " +
                             std::to_string(place.location->coordinate().latitude).substr(0, 7);
                }
            });
        EXPECT_TRUE(geocoder->isGeocoding());
        EXPECT_FALSE(answer);  // answered on a later turn
        runUntilIdle();
        return answer.value_or("no answer");
    }
    std::shared_ptr<CLGeocoder> geocoder = std::make_shared<CLGeocoder>();
};

TEST_F(Geocoding, ReverseGeocodingAnswersFromTheTableAndFailsForAnUnknownPlace) {
    // The point is about 1.2 km from the second entry, within its 3000 m, and about 5.7 km from
    // the first, just beyond its 5000 m.
    EXPECT_EQ(reverse(23.1250, 113.3200), "天河区 at 23.1250");  // the nearest entry that reaches it
    // About 600 m from the first entry and some 6 km from the second.
    EXPECT_EQ(reverse(23.1300, 113.2700), "越秀区 at 23.1300");
    EXPECT_EQ(reverse(35.69, 139.70), "日本 at 35.6900");  // within the default kilometre
    // Some 6.7 km north of the entry, well outside the default radius.
    EXPECT_EQ(reverse(35.75, 139.70), "error " + std::to_string(kCLErrorGeocodeFoundNoResult));
    EXPECT_EQ(reverse(0, 0), "error " + std::to_string(kCLErrorGeocodeFoundNoResult));

    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    // The same point was answered above, so the failure comes from the network state and not from
    // the table.
    EXPECT_EQ(reverse(23.1250, 113.3200), "error " + std::to_string(kCLErrorNetwork));
    // Put back because the cancelling test below needs a request that could otherwise succeed.
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);

    std::vector<long> codes;
    geocoder->reverseGeocodeLocation(fixAt(23.1250, 113.3200, 65),
                                     [&](const auto&, const NSErrorPtr& error) { codes.push_back(error->code()); });
    geocoder->cancelGeocode();
    runUntilIdle();
    // Cancelling gives the handler its one call, with the cancel error; the answer must not follow
    // on a later turn.
    EXPECT_EQ(codes, std::vector<long>{kCLErrorGeocodeCanceled});
    EXPECT_FALSE(geocoder->isGeocoding());
}

TEST_F(Geocoding, APlacemarkTableThatIsNotOneIsRefusedWithItsReason) {
    // Every text is valid JSON, so the parser accepts it and the refusal comes from the table
    // reader. Each holds a single mistake, paired with a piece of the message it must cause.
    // Places are numbered from 1 in the messages.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"latitude": 1})", "must be a JSON array"},
        {R"([3])", "place 1 is not an object"},
        {R"([{"latitude": 91, "longitude": 0}])", "valid \"latitude\""},
        {R"([{"latitude": 1, "longitude": 2, "radius": 0}])", "positive"},
        {R"([{"latitude": 1, "longitude": 2, "city": "x"}])", "unknown field \"city\""},
        {R"([{"latitude": 1, "longitude": 2, "country": 5}])", "must be a text"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(PlatformPlacemarkTable::entriesFromJSON(Json::parse(text), &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

}  // namespace
