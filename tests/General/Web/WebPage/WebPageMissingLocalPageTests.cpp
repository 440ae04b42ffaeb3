// A local page missing from the static-files package, opened in a page
// controller over the real "html" protocol: the page asks for one repair and,
// when the repair does not bring the page, shows its failed state. Before, the
// repair reported success whatever it brought, the page reloaded on that,
// found the page missing and asked again: a download and unzip every few
// seconds for as long as the page stayed open.
#include <gtest/gtest.h>

#include "../../StaticFiles/StaticFilesTestSupport.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "WebPageTestFixture.h"

namespace static_files_test {
namespace {

std::size_t missingLocalPageEvents() {
    std::size_t count = 0;
    for (const auto& event : Flurry::recordedEvents())
        if (event.name == "ERROR_STATIC_FILE_MISSING") ++count;
    return count;
}

class WebPageMissingLocalPageTest : public WebPageControllerFixtureOn<StaticFilesTest> {
protected:
    void SetUp() override {
        WebPageControllerFixtureOn<StaticFilesTest>::SetUp();
        install(1, {{"html/ps/html/present.html", webPageTemplate("present")}});
        // Asked before the fixture's own "html" protocol (the last registered is asked first).
        NSURLProtocol::registerClass<ZUNHtmlURLProtocol>();
        server.info = ScriptedStaticFilesServer::Info::NotModified;
        server.package = ScriptedStaticFilesServer::Package::Zip;
        server.zip = {{"html/ps/html/present.html", webPageTemplate("present")}};  // not the missing page
    }
    void TearDown() override {
        NSURLProtocol::unregisterClass<ZUNHtmlURLProtocol>();
        WebPageControllerFixtureOn<StaticFilesTest>::TearDown();
    }
    // Waits until the protocol has met the missing page `loads` times, the
    // web view has heard how the load ended (the protocol records the event
    // on its own queue before the failure reaches the main thread) and
    // everything that set off has ended.
    void settleAfterLoads(const std::shared_ptr<ZUNWebViewController>& page, std::size_t loads) {
        ASSERT_TRUE(waitUntil([&] { return missingLocalPageEvents() >= loads; }));
        ASSERT_TRUE(waitUntil([&] { return !page->webView()->isLoading(); }));
        ASSERT_TRUE(settle());
        runUntilIdle();
        ASSERT_TRUE(settle());
    }
};

TEST_F(WebPageMissingLocalPageTest, OneRepairThenTheFailedStateWithoutReloading) {
    auto page = ZUNWebViewController::init();
    page->setUrl(std::string("html://html/ps/html/gone.html"));
    navigation->pushViewController(page, false);
    ASSERT_TRUE(waitUntil([&] { return !notes().empty(); }));  // the repair ended
    settleAfterLoads(page, 1);
    EXPECT_EQ(server.packageRequests().size(), 1u);
    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerUpdateFilesFailNotification});
    EXPECT_EQ(missingLocalPageEvents(), 1u);  // no reload
    EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Failed);

    // A tap on the failed placeholder loads again: it fails again at once,
    // and nothing more is downloaded.
    page->loadingViewDidTap(*page->loadingView());
    settleAfterLoads(page, 2);
    EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Failed);
    EXPECT_EQ(server.packageRequests().size(), 1u);
    EXPECT_EQ(missingLocalPageEvents(), 2u);
}

}  // namespace
}  // namespace static_files_test
