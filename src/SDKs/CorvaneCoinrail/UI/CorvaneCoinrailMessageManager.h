#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/MessageUI/MFMessageComposeViewController.h"

class UIViewController;

// The up-SMS composer: opens the system text composer with the body and the
// number filled in and reports the outcome (the success action, else an
// alert "短信发送成功"; "短信发送失败" when the player cancelled or sending
// failed), then has the presenter dismiss the composer. One instance for the
// process; it keeps only the latest presenter (weakly) and success action.
// Main thread only.
class CorvaneCoinrailMessageManager : public NSObject, public MFMessageComposeViewControllerDelegate {
public:
    static std::shared_ptr<CorvaneCoinrailMessageManager> sharedManager();

    bool canSendMessage() const;
    // Nothing when the device cannot send text messages.
    void sendMessage(const std::string& body, const std::string& number, const std::shared_ptr<UIViewController>& from,
                     std::function<void()> success);
    void messageComposeViewControllerDidFinishWithResult(
        const std::shared_ptr<MFMessageComposeViewController>& controller, MessageComposeResult result) override;

    std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }

private:
    std::weak_ptr<UIViewController> viewController_;
    std::function<void()> successBlock_;
};
