#include "SDKs/CorvaneShare/CorvaneShareManager.h"

#include "SDKs/CorvaneShare/CorvaneShareData.h"
#include "SDKs/CorvaneShare/CorvaneShareMediaMessage.h"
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
    } else if (data.dataType == CorvaneShareDataTypeImage || data.dataType == CorvaneShareDataTypeWebpage) {
        req->bText = false;
        if (data.dataType == CorvaneShareDataTypeImage) req->text = data.text;
        req->message = CorvaneShareMediaMessage<VQMediaMessage, VQImageObject, VQWebpageObject>(data);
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
