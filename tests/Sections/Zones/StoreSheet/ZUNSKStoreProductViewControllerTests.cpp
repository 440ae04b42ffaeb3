#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/StoreKit/SKStoreProductViewController.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Zones/StoreSheet/ZUNSKStoreProductViewController.h"

namespace {

using Sheet = ZUNSKStoreProductViewController;

class Closer : public SKStoreProductViewControllerDelegate {
public:
    void productViewControllerDidFinish(const std::shared_ptr<SKStoreProductViewController>& sheet) override {
        ++finished;
        sheet->dismissViewControllerAnimated(false, nullptr);
    }
    int finished = 0;
};

class StoreSheet : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        PlatformStoreCatalogue::addProduct("414478124");
    }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Closer> closer = std::make_shared<Closer>();
};

// Shown, the sheet runs the first block, spins a grey 40-point indicator in
// its middle while the store loads the product by its identifier alone, and
// stops it whatever the store answers; shown again it reuses the indicator.
TEST_F(StoreSheet, PresentsSpinsAndLoadsTheProduct) {
    struct Case {
        const char* identifier;
        bool loads;
    };
    for (const Case& c : {Case{"414478124", true}, Case{"999", false}}) {
        SCOPED_TRACE(c.identifier);
        auto sheet = Sheet::initWithDelegate(closer, std::string(c.identifier));
        int completes = 0;
        std::vector<bool> loads;
        sheet->showFromViewController(
            root, [&] { ++completes; }, [&](bool loaded) { loads.push_back(loaded); });
        advance(1);
        EXPECT_EQ(root->presentedViewController(), sheet);
        EXPECT_EQ(completes, 1);
        ASSERT_TRUE(sheet->indicatorView());
        const auto first = sheet->indicatorView();
        const CGRect bounds = sheet->view()->bounds();
        EXPECT_EQ(first->frame(), CGRectMake((bounds.size.width - 40) / 2, (bounds.size.height - 40) / 2, 40, 40));
        EXPECT_EQ(first->activityIndicatorViewStyle(), UIActivityIndicatorViewStyle::Gray);
        runUntilIdle();
        EXPECT_FALSE(first->isAnimating());
        EXPECT_EQ(loads, std::vector<bool>{c.loads});
        EXPECT_EQ(PlatformStoreCatalogue::productRequests().back(),
                  (Json{{SKStoreProductParameterITunesItemIdentifier, c.identifier}}));

        sheet->simulateUserDidFinish();
        runUntilIdle();
        EXPECT_FALSE(root->presentedViewController());
        sheet->showFromViewController(root);
        advance(1);
        EXPECT_EQ(sheet->indicatorView(), first);
        sheet->simulateUserDidFinish();
        runUntilIdle();
    }
    EXPECT_EQ(closer->finished, 4);
}

// Without an identifier (none, or an empty text) the sheet never shows.
TEST_F(StoreSheet, WithoutAnIdentifierNothingShows) {
    for (const std::optional<std::string>& identifier :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto sheet = Sheet::initWithDelegate(closer, identifier);
        bool completed = false;
        sheet->showFromViewController(root, [&] { completed = true; });
        advance(1);
        EXPECT_FALSE(root->presentedViewController());
        EXPECT_FALSE(completed);
    }
    EXPECT_TRUE(PlatformStoreCatalogue::productRequests().empty());
}

// For web pages: the page's identifier as text or a whole number; the sheet
// closes itself when the player is done. Anything else shows nothing.
TEST_F(StoreSheet, WebPageSheetsTakeTextOrNumbersAndCloseThemselves) {
    for (const Json& identifier : {Json("414478124"), Json(414478124)}) {
        auto sheet = Sheet::showClosingItself(root, identifier);
        ASSERT_TRUE(sheet) << identifier;
        advance(1);
        EXPECT_EQ(root->presentedViewController(), sheet);
        EXPECT_EQ(sheet->iTunesID(), std::optional<std::string>("414478124"));
        sheet->simulateUserDidFinish();
        advance(1);
        EXPECT_FALSE(root->presentedViewController());
    }
    for (const Json& identifier : {Json(nullptr), Json(""), Json(-3), Json(4.5), Json::object()}) {
        EXPECT_FALSE(Sheet::showClosingItself(root, identifier)) << identifier;
    }
    advance(1);
    EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
