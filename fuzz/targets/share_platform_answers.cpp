// URLs that outside apps open on the app and that the share platforms' SDK
// stand-ins read answers from: the payload parameter and each platform's
// answer fields.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"
#include "Platform/ThirdParty/Social/TencentOpenAPI.h"
#include "Platform/ThirdParty/Social/WXApi.h"
#include "Platform/ThirdParty/Social/WeiboSDK.h"

namespace {

struct SharePlatformAnswerSink : WXApiDelegate, WeiboSDKDelegate, QQApiInterfaceDelegate {
    void onResp(const std::shared_ptr<WXBaseResp>& resp) override { (void)resp->errCode; }
    void onResp(const std::shared_ptr<QQBaseResp>& resp) override { (void)resp->result; }
    void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) override {
        (void)response->statusCode;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        WXApi::registerApp("wx0123456789abcdef");
        WeiboSDK::registerApp("1234567890");
        TencentOAuth oauth("1234567890", nullptr);
        return true;
    }();
    (void)registered;
    static const auto sink = std::make_shared<SharePlatformAnswerSink>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto url = NSURL::URLWithString(text);
    if (!url) return 0;
    PlatformSocialExchange::payloadOfURL(*url, url->scheme().value_or("x"));
    WXApi::handleOpenURL(*url, sink);
    WeiboSDK::handleOpenURL(*url, sink);
    QQApiInterface::handleOpenURL(*url, sink);
    return 0;
}
