#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../../SDKs/CorvaneCoinrail/CoinrailTestFixture.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "WebPageTestFixture.h"

namespace {

// Pages on a ticket site, with a login of the SDK against its fake servers.
class WebPageTicketTest : public WebPageControllerFixtureOn<CoinrailServerTest> {
protected:
    std::string whiteListJSON() const override {
        return R"({"acquire_coinrail_ticket": ["^https://www\\.trusted\\.com/ticket"]})";
    }
};

TEST_F(WebPageTicketTest, TicketPagesLoadOnceWithAFreshTicketAppended) {
    loginMail();
    serve("https://www.trusted.com/ticket", webPageTemplate("ticket"));
    struct Case {
        std::string url;
        std::string separator;
    };
    for (const auto& c :
         std::vector<Case>{{"https://www.trusted.com/ticket", "?"}, {"https://www.trusted.com/ticket?a=1", "&"}}) {
        SCOPED_TRACE(c.url);
        const auto before = requests().size();
        auto page = open(c.url);
        ASSERT_FALSE(sdk->lastTicket().empty());
        const std::string loaded = c.url + c.separator + "coinrail_ticket=" + sdk->lastTicket();
        EXPECT_EQ(page->url(), loaded);
        const auto all = requests();
        ASSERT_EQ(all.size(), before + 1);
        EXPECT_EQ(all.back(), loaded);
        EXPECT_FALSE(page->loadingView()->superview());
    }
}

}  // namespace
