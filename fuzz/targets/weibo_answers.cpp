// What the microblog side hands the app: answer URLs of the microblog app
// (and the request URLs its stand-in reads), and open-API bodies as the
// friend merge takes them.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"
#include "Platform/ThirdParty/Social/WeiboSDK.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboManager.h"

namespace {

class WeiboFuzzDelegate : public WeiboSDKDelegate {
public:
    void didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>&) override {}
    void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = WeiboSDK::registerApp("FUZZ");
    static const auto delegate = std::make_shared<WeiboFuzzDelegate>();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto url = NSURL::URLWithString(text)) {
        (void)WeiboSDK::handleOpenURL(*url, delegate);
        (void)WeiboSDK::platformParseRequestURL(*url);
    }
    const Json body = CorvaneCoinrail_JSONObjectWithData(NSData(data, data + size));
    const Json users = CorvaneCoinrail_member(body, "users");
    const Json merged = CorvaneCoinrailWeiboManager::mergedWeiboLists(users, CorvaneCoinrail_member(body, "more"));
    (void)CorvaneCoinrailWeiboManager::cacheWithMergedEntries(merged, users, 4);
    return 0;
}
