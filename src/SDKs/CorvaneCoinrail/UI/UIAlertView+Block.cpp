#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
const char blockAlertWrapperKey = 0;
}  // namespace

void CorvaneCoinrailAlertViewWrapper::alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert,
                                                                    long buttonIndex) {
    if (completionBlock) completionBlock(alert, buttonIndex);
}

void CorvaneCoinrailAlertViewWrapper::alertViewCancel(const std::shared_ptr<UIAlertView>& alert) {
    if (completionBlock && alert) completionBlock(alert, alert->cancelButtonIndex());
}

std::shared_ptr<UIAlertView> showWithTitle(const std::optional<std::string>& title,
                                           const std::optional<std::string>& message,
                                           const std::optional<std::string>& cancelButtonTitle,
                                           const std::vector<std::string>& otherButtonTitles,
                                           CorvaneCoinrailAlertViewWrapper::CompletionBlock tapBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    auto wrapper = std::make_shared<CorvaneCoinrailAlertViewWrapper>();
    wrapper->completionBlock = tapBlock ? std::move(tapBlock) : [](const std::shared_ptr<UIAlertView>&, long) {};
    auto alert = std::make_shared<UIAlertView>(title, message, wrapper, cancelButtonTitle, otherButtonTitles);
    alert->setAssociatedObject(&blockAlertWrapperKey, std::shared_ptr<NSObject>(wrapper));
    alert->show();
    return alert;
}
