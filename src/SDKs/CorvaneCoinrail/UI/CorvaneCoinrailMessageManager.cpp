#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMessageManager.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"

std::shared_ptr<CorvaneCoinrailMessageManager> CorvaneCoinrailMessageManager::sharedManager() {
    ZUN_ASSERT_MAIN_THREAD();
    static const auto shared = std::make_shared<CorvaneCoinrailMessageManager>();
    return shared;
}

bool CorvaneCoinrailMessageManager::canSendMessage() const {
    ZUN_ASSERT_MAIN_THREAD();
    return MFMessageComposeViewController::canSendText();
}

void CorvaneCoinrailMessageManager::sendMessage(const std::string& body, const std::string& number,
                                                const std::shared_ptr<UIViewController>& from,
                                                std::function<void()> success) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!canSendMessage()) return;
    successBlock_ = std::move(success);
    viewController_ = from;
    auto composer = std::make_shared<MFMessageComposeViewController>();
    composer->setMessageComposeDelegate(self<CorvaneCoinrailMessageManager>());
    composer->setRecipients({number});
    composer->setBody(body);
    CorvaneCoinrailViewControllerRouter::presentOverContext(composer, from);
}

void CorvaneCoinrailMessageManager::messageComposeViewControllerDidFinishWithResult(
    const std::shared_ptr<MFMessageComposeViewController>& controller, MessageComposeResult result) {
    switch (result) {
        case MessageComposeResultSent:
            if (successBlock_)
                successBlock_();
            else
                showWithTitle(std::string("提示"), std::string("短信发送成功"), std::string("确定"), {}, nullptr);
            break;
        case MessageComposeResultCancelled:
        case MessageComposeResultFailed:
            showWithTitle(std::string("提示"), std::string("短信发送失败"), std::string("确定"), {}, nullptr);
            break;
    }
    (void)controller;
    if (const auto presenter = viewController_.lock()) presenter->dismissViewControllerAnimated(true, nullptr);
}
