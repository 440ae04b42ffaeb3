#include "SDKs/CorvaneShare/CorvaneShareManager.h"

#include "SDKs/CorvaneShare/CorvaneShareData.h"
#include "SDKs/LumoSDK/APIObject/VQMediaMessage.h"
#include "SDKs/LumoSDK/VQApi.h"

// The messenger's targets go through its own share SDK (the pasteboard and
// the messenger's URL schemes).

void CorvaneShareManager::setLumoAPPKey(const std::string& key) {
    VQApi::registerApp(key);
}

bool CorvaneShareManager::isLumoAppInstalled() {
    return VQApi::isVQAppInstalled();
}

bool CorvaneShareManager::shareContentToLumo(const CorvaneShareData& data, int scene) {
    auto req = std::make_shared<SendMessageToVQReq>();
    req->scene = scene;
    if (data.dataType == CorvaneShareDataTypeText) {
        req->bText = true;
        req->text = data.text;
    } else if (data.dataType == CorvaneShareDataTypeImage) {
        req->bText = false;
        req->text = data.text;
        auto message = VQMediaMessage::message();
        auto image = VQImageObject::object();
        if (const auto source = std::dynamic_pointer_cast<CorvaneImageObject>(data.mediaObject)) {
            message->thumbData = source->thumbnailData;
            image->imageData = source->imageData;
        }
        message->mediaObject = image;
        req->message = message;
    } else if (data.dataType == CorvaneShareDataTypeWebpage) {
        req->bText = false;
        auto message = VQMediaMessage::message();
        auto page = VQWebpageObject::object();
        if (const auto source = std::dynamic_pointer_cast<CorvaneWebpageObject>(data.mediaObject)) {
            message->title = source->title;
            message->description = source->desc;
            message->thumbData = source->thumbnailData;
            page->webpageUrl = source->webpageUrl;
        }
        message->mediaObject = page;
        req->message = message;
    } else {
        return false;
    }
    return VQApi::sendReq(req);
}

bool CorvaneShareManager::handleLumoOpenURL(const NSURL& url, const std::shared_ptr<CorvaneShareManager>& manager) {
    return VQApi::handleOpenURL(url, *manager);
}

void CorvaneShareManager::onReceiveRequest(const std::shared_ptr<VQBaseReq>&) {}

void CorvaneShareManager::onReceiveResponse(const std::shared_ptr<VQBaseResp>& resp) {
    if (!std::dynamic_pointer_cast<SendMessageToVQResp>(resp)) return;
    report(selectedSocialType_, statusForAnswerCode(resp->code, VQErrCodeUserCancel));
}
