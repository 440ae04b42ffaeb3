// What another app can leave on the pasteboard for the messenger SDK, and the
// feedback service's text answers. The first byte picks the mode:
// even: the rest is the pasteboard item; whatever archive the unarchiver
//       reads, the archiver writes and that reads back equal; a message the
//       SDK reads re-encodes to a form that reads back the same;
// odd:  the rest is a GB 18030 answer; a text it reads is valid UTF-8.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSKeyedArchiver.h"
#include "Platform/Foundation/NSStringEncoding.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlistValue.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"
#include "SDKs/LumoSDK/APIObject/VQApiMessage.h"

namespace {

class LumoFuzzDelegate : public VQApiDelegate {
public:
    void onReceiveRequest(const std::shared_ptr<VQBaseReq>& request) override { message = request; }
    void onReceiveResponse(const std::shared_ptr<VQBaseResp>& response) override { message = response; }
    std::shared_ptr<VQApiObject> message;
};

// A delivered message written back and read again gives the same form.
void lumoFuzzCheckRoundTrip(const VQApiObject& message) {
    const Json form = message.encodeToNSDict();
    const auto value = PlistValue::fromJson(Json{{VQPasteboardMessageKey, form}});
    if (!value) return;  // texts that are not UTF-8 cannot be written
    const auto archived = NSKeyedArchiver::archivedDataWithRootObject(*value);
    ZUN_FUZZ_CHECK(archived.has_value());
    UIPasteboard::generalPasteboard()->setData(*archived, VQPasteboardDataType);
    const auto again = VQAPIManager::sharedManager()->getMessageFromPasteBoard();
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(again->encodeToNSDict() == form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const NSData bytes(data + 1, data + size);
    if (data[0] % 2 == 1) {
        if (const auto text = PlatformStringFromData(bytes, "GB18030")) ZUN_FUZZ_CHECK(isValidUTF8(*text));
        return 0;
    }
    if (const auto root = NSKeyedUnarchiver::unarchiveObjectWithData(bytes)) {
        const auto archived = NSKeyedArchiver::archivedDataWithRootObject(*root);
        ZUN_FUZZ_CHECK(archived.has_value());
        ZUN_FUZZ_CHECK(NSKeyedUnarchiver::unarchiveObjectWithData(*archived) == root);
    }
    UIPasteboard::generalPasteboard()->setData(bytes, VQPasteboardDataType);
    LumoFuzzDelegate delegate;
    VQAPIManager::sharedManager()->handleWithDelegate(delegate);
    if (delegate.message) lumoFuzzCheckRoundTrip(*delegate.message);
    return 0;
}
