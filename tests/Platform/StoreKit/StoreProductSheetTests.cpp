#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/StoreKit/SKStoreProductViewController.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Dismisses the sheet when the user is done with it, as the callers do.
class SheetCloser : public SKStoreProductViewControllerDelegate {
public:
    void productViewControllerDidFinish(const std::shared_ptr<SKStoreProductViewController>& sheet) override {
        ++finished;
        sheet->dismissViewControllerAnimated(true, nullptr);
    }
    int finished = 0;
};

class StoreSheets : public PlatformTest {
protected:
    // The load's answer: "loaded", or the error's domain and code.
    std::string load(const Json& parameters) {
        std::optional<std::string> answer;
        sheet->loadProductWithParameters(parameters, [&](bool loaded, const NSErrorPtr& error) {
            answer = loaded ? std::string("loaded") : error->domain() + " " + std::to_string(error->code());
        });
        EXPECT_FALSE(answer);  // the store answers later
        runUntilIdle();
        return answer.value_or("no answer");
    }
    std::shared_ptr<SKStoreProductViewController> sheet = std::make_shared<SKStoreProductViewController>();
};

TEST_F(StoreSheets, AProductLoadsOrFailsAsTheStoreHasItAndTheDelegateClosesTheSheet) {
    PlatformStoreCatalogue::addProduct("414478124");
    EXPECT_EQ(load(Json{{SKStoreProductParameterITunesItemIdentifier, "414478124"}}), "loaded");
    EXPECT_EQ(sheet->platformLoadedProduct(), "414478124");
    EXPECT_EQ(load(Json{{SKStoreProductParameterITunesItemIdentifier, 99}}),
              std::string(SKErrorDomain) + " " + std::to_string(SKErrorStoreProductNotAvailable));
    EXPECT_EQ(load(Json::object()), std::string(SKErrorDomain) + " " + std::to_string(SKErrorStoreProductNotAvailable));
    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    EXPECT_EQ(load(Json{{SKStoreProductParameterITunesItemIdentifier, "414478124"}}),
              std::string(NSURLErrorDomain) + " " + std::to_string(NSURLErrorNotConnectedToInternet));
    ASSERT_EQ(PlatformStoreCatalogue::productRequests().size(), 4u);
    EXPECT_EQ(PlatformStoreCatalogue::productRequests()[0],
              (Json{{SKStoreProductParameterITunesItemIdentifier, "414478124"}}));

    // Presented, it stays until the user is done and the delegate dismisses it.
    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto closer = std::make_shared<SheetCloser>();
    sheet->setDelegate(closer);
    root->presentViewController(sheet, false, nullptr);
    EXPECT_EQ(root->presentedViewController(), sheet);
    sheet->simulateUserDidFinish();
    advance(0.5);
    EXPECT_EQ(closer->finished, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // The user's own tap on Done does the same.
    root->presentViewController(sheet, false, nullptr);
    advance(0.5);
    ASSERT_TRUE(sheet->platformDoneButton());
    EXPECT_TRUE(PlatformViewIsVisible(*sheet->platformDoneButton()));
    ASSERT_TRUE(PlatformTouchSimulator::tap(sheet->platformDoneButton()));
    advance(0.5);
    EXPECT_EQ(closer->finished, 2);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
