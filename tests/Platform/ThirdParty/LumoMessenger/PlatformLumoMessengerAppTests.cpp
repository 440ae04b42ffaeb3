#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSKeyedArchiver.h"
#include "Platform/ThirdParty/LumoMessenger/PlatformLumoMessengerApp.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "PlatformTest.h"

namespace {

using nlohmann::json;

class LumoMessengerStandIn : public PlatformTest {
protected:
    static std::shared_ptr<UIPasteboard> board() { return UIPasteboard::generalPasteboard(); }
    static void writeRoot(const json& root) {
        board()->setData(*NSKeyedArchiver::archivedDataWithRootObject(*PlistValue::fromJson(root)),
                         "pasteBoardDataType");
    }
    static json readRoot() {
        const auto data = board()->dataForPasteboardType("pasteBoardDataType");
        return data ? NSKeyedUnarchiver::unarchiveObjectWithData(*data)->toJson() : json();
    }
};

// The app's side, as an app's URL handling sees it.
class StandInAppDelegate : public UIApplicationDelegate {
public:
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>&, const NSURL& url,
                                                       const std::optional<std::string>& source, const Json&) override {
        opened.emplace_back(url.absoluteString(), source.value_or(""));
        const auto data = UIPasteboard::generalPasteboard()->dataForPasteboardType("pasteBoardDataType");
        found = data ? NSKeyedUnarchiver::unarchiveObjectWithData(*data)->toJson() : json();
        return true;
    }
    std::vector<std::pair<std::string, std::string>> opened;
    json found;
};

TEST_F(LumoMessengerStandIn, PasteboardDataItemsReplaceTheTextAndKeepTheirType) {
    board()->setString("text");
    const long changes = board()->changeCount();
    board()->setData(NSData{1, 2}, "some.type");
    EXPECT_EQ(board()->changeCount(), changes + 1);
    EXPECT_EQ(board()->string(), std::nullopt);
    EXPECT_EQ(board()->dataForPasteboardType("some.type"), (NSData{1, 2}));
    EXPECT_EQ(board()->dataForPasteboardType("other.type"), std::nullopt);
    board()->setString("again");
    EXPECT_EQ(board()->dataForPasteboardType("some.type"), std::nullopt);
}

TEST_F(LumoMessengerStandIn, RecordsWhatTheAppHandsItAndAnswersThroughOpenURL) {
    auto delegate = std::make_shared<StandInAppDelegate>();
    UIApplication::sharedApplication()->setDelegate(delegate);
    const auto app = UIApplication::sharedApplication();
    const auto shareURL = *NSURL::URLWithString("lumoopenapi://product=lumo");
    EXPECT_FALSE(app->canOpenURL(shareURL));

    const auto messenger = PlatformLumoMessengerApp::install();
    EXPECT_TRUE(app->canOpenURL(shareURL));
    const json request = {{"type", 1}, {"fromAppID", "ab12"}, {"toAppID", "lumoopenapi"}, {"text", "hi"}};
    writeRoot({{"dictInfoData", request}, {"dictInfoApp", {{"ab12", {{"appName", "A"}}}}}});
    EXPECT_TRUE(app->openURL(shareURL));
    ASSERT_EQ(messenger->deliveries().size(), 1u);
    EXPECT_EQ(messenger->deliveries()[0].url, "lumoopenapi://product=lumo");
    EXPECT_EQ(messenger->deliveries()[0].message(), request);
    EXPECT_FALSE(readRoot().contains("dictInfoData"));  // read once
    EXPECT_TRUE(readRoot().contains("dictInfoApp"));

    EXPECT_TRUE(messenger->answerLastRequest(-2, std::string("cancelled")));
    ASSERT_EQ(delegate->opened.size(), 1u);
    EXPECT_EQ(delegate->opened[0],
              (std::pair<std::string, std::string>{"ab12://product=lumo", PlatformLumoMessengerApp::bundleIdentifier}));
    EXPECT_EQ(delegate->found["dictInfoData"], (json{{"type", 3},
                                                     {"fromAppID", "lumoopenapi"},
                                                     {"toAppID", "ab12"},
                                                     {"code", -2},
                                                     {"errDescription", "cancelled"}}));
    EXPECT_FALSE(messenger->answerLastRequest(0));  // answered already

    messenger->uninstall();
    EXPECT_FALSE(app->canOpenURL(shareURL));
    EXPECT_FALSE(app->openURL(shareURL));
}

}  // namespace
