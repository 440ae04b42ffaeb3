#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"
#include "Platform/ThirdParty/Social/WeiboSDK.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"

namespace {

class WeiboSDKRecordingDelegate : public WeiboSDKDelegate {
public:
    void didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>&) override {}
    void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) override {
        responses.push_back(response);
    }
    std::vector<std::shared_ptr<WBBaseResponse>> responses;
};

NSURL weiboSDKURL(const std::string& text) {
    return *NSURL::URLWithString(text);
}

}  // namespace

class WeiboSDKStandIn : public PlatformTest {
protected:
    // Installs the microblog app: it records what it is asked.
    void installApp() {
        UIApplication::sharedApplication()->registerURLHandler("weibosdk", [this](const NSURL& url) {
            const auto request = WeiboSDK::platformParseRequestURL(url);
            if (request) received.push_back(*request);
            return request.has_value();
        });
    }
    std::shared_ptr<WBAuthorizeRequest> authorize() {
        auto request = WBAuthorizeRequest::request();
        request->redirectURI = "https://r.example/cb?x=1&y=2";
        request->scope = "all";
        request->userInfo = Json{{"from", "a b&c"}};
        return request;
    }
    std::vector<WeiboSDK::PlatformRequest> received;
    std::shared_ptr<WeiboSDKRecordingDelegate> delegate = std::make_shared<WeiboSDKRecordingDelegate>();
};

TEST_F(WeiboSDKStandIn, RequestReachesTheAppAndItsAnswerComesBack) {
    ASSERT_TRUE(WeiboSDK::registerApp("KEY1"));
    installApp();
    auto request = authorize();
    ASSERT_TRUE(WeiboSDK::sendRequest(request));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].appKey, "KEY1");
    EXPECT_EQ(received[0].redirectURI, "https://r.example/cb?x=1&y=2");
    EXPECT_EQ(received[0].scope, "all");
    EXPECT_EQ(received[0].userInfo, (Json{{"from", "a b&c"}}));
    EXPECT_EQ(received[0].callbackScheme, "wbKEY1");
    EXPECT_EQ(received[0].requestID, request->requestID);

    const auto answer = WeiboSDK::platformAnswerURL(received[0], 0, "42", "tok&en=");
    ASSERT_TRUE(WeiboSDK::handleOpenURL(weiboSDKURL(answer), delegate));
    ASSERT_EQ(delegate->responses.size(), 1u);
    const auto response = std::dynamic_pointer_cast<WBAuthorizeResponse>(delegate->responses[0]);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, WeiboSDKResponseStatusCodeSuccess);
    EXPECT_EQ(response->userID, "42");
    EXPECT_EQ(response->accessToken, "tok&en=");
    EXPECT_EQ(response->requestUserInfo, (Json{{"from", "a b&c"}}));

    // One answer per request.
    EXPECT_FALSE(WeiboSDK::handleOpenURL(weiboSDKURL(answer), delegate));
    EXPECT_EQ(delegate->responses.size(), 1u);
}

TEST_F(WeiboSDKStandIn, NothingIsSentWithoutAKeyOrAnApp) {
    EXPECT_FALSE(WeiboSDK::sendRequest(authorize())) << "no key registered";
    ASSERT_TRUE(WeiboSDK::registerApp("KEY1"));
    EXPECT_FALSE(WeiboSDK::sendRequest(authorize())) << "no app takes the URL";
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().size(), 1u);
}

TEST_F(WeiboSDKStandIn, ForeignAndMalformedURLsAreLeftAlone) {
    ASSERT_TRUE(WeiboSDK::registerApp("KEY1"));
    installApp();
    ASSERT_TRUE(WeiboSDK::sendRequest(authorize()));
    const std::string id = received[0].requestID;
    for (const std::string& url : std::vector<std::string>{
             "wbOTHER://response?type=authorize&request_id=" + id + "&status=0",          // another key's scheme
             "wbKEY1://request?type=authorize&request_id=" + id + "&status=0",            // not an answer
             std::string("wbKEY1://response?type=authorize&request_id=forged&status=0"),  // no such request
             "wbKEY1://response?type=authorize&request_id=" + id + "&status=x1",          // status not a number
             "wbKEY1://response?type=authorize&request_id=" + id,                         // no status
             "https://example.com/?request_id=" + id + "&status=0",
         })
        EXPECT_FALSE(WeiboSDK::handleOpenURL(weiboSDKURL(url), delegate)) << url;
    EXPECT_TRUE(delegate->responses.empty());

    // Another kind of answer reaches the delegate as a plain response.
    received[0].type = "message";
    ASSERT_TRUE(WeiboSDK::handleOpenURL(weiboSDKURL(WeiboSDK::platformAnswerURL(received[0], -1)), delegate));
    ASSERT_EQ(delegate->responses.size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<WBAuthorizeResponse>(delegate->responses[0]));
    EXPECT_EQ(delegate->responses[0]->statusCode, WeiboSDKResponseStatusCodeUserCancel);
}
