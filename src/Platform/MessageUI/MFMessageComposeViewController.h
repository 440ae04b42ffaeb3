#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIViewController.h"

class MFMessageComposeViewController;

enum MessageComposeResult : long {
    MessageComposeResultCancelled = 0,
    MessageComposeResultSent = 1,
    MessageComposeResultFailed = 2,
};

class MFMessageComposeViewControllerDelegate {
public:
    virtual ~MFMessageComposeViewControllerDelegate() = default;
    virtual void messageComposeViewControllerDidFinishWithResult(
        const std::shared_ptr<MFMessageComposeViewController>& controller, MessageComposeResult result) = 0;
};

// The system's text-message composer, as the app sees it: the recipients and
// body the app filled in are kept; nothing is sent. What the user did (sent,
// cancelled, failed) comes from the test or the app host through
// simulateFinishWithResult, which calls the delegate (held weakly); the
// composer does not dismiss itself (the delegate does, as on the device).
// canSendText answers what PlatformSetCanSendText set (default false: no
// message service on the stand-in device).
class MFMessageComposeViewController : public UIViewController {
public:
    static bool canSendText();
    static void platformSetCanSendText(bool can);

    const std::vector<std::string>& recipients() const { return recipients_; }
    void setRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    const std::optional<std::string>& body() const { return body_; }
    void setBody(std::optional<std::string> body) { body_ = std::move(body); }
    std::shared_ptr<MFMessageComposeViewControllerDelegate> messageComposeDelegate() const { return delegate_.lock(); }
    void setMessageComposeDelegate(const std::shared_ptr<MFMessageComposeViewControllerDelegate>& delegate) {
        delegate_ = delegate;
    }

    // The user finished: calls the delegate once (later calls are ignored).
    // Answers whether a delegate heard it.
    bool simulateFinishWithResult(MessageComposeResult result);
    bool isFinished() const { return finished_; }

private:
    std::vector<std::string> recipients_;
    std::optional<std::string> body_;
    std::weak_ptr<MFMessageComposeViewControllerDelegate> delegate_;
    bool finished_ = false;
};
