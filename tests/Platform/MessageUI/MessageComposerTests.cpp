/*
 * Presents a message composer from a root controller, injects each result with
 * simulateFinishWithResult and checks what reaches the delegate. The delegate dismisses the
 * composer, as an app would, which frees the root for the next round.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/MessageUI/MFMessageComposeViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using MessageComposer = PlatformTest;

// Records each result and closes the composer from inside the callback.
class Outcome : public MFMessageComposeViewControllerDelegate {
public:
    void messageComposeViewControllerDidFinishWithResult(const std::shared_ptr<MFMessageComposeViewController>& c,
                                                         MessageComposeResult result) override {
        results.push_back(result);
        c->dismissViewControllerAnimated(false, nullptr);
    }
    std::vector<MessageComposeResult> results;
};

// Sending text is off until the platform switch is set.
TEST_F(MessageComposer, KeepsWhatTheAppFilledInAndReportsTheInjectedResult) {
    EXPECT_FALSE(MFMessageComposeViewController::canSendText());
    MFMessageComposeViewController::platformSetCanSendText(true);
    EXPECT_TRUE(MFMessageComposeViewController::canSendText());

    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    for (auto result : {MessageComposeResultSent, MessageComposeResultCancelled, MessageComposeResultFailed}) {
        auto composer = std::make_shared<MFMessageComposeViewController>();
        auto outcome = std::make_shared<Outcome>();
        composer->setMessageComposeDelegate(outcome);
        composer->setRecipients({"10690000"});
        composer->setBody(std::string("code 1234"));
        root->presentViewController(composer, false, nullptr);
        EXPECT_EQ(root->presentedViewController(), composer);
        EXPECT_EQ(composer->recipients(), std::vector<std::string>{"10690000"});
        EXPECT_EQ(composer->body(), "code 1234");
        EXPECT_TRUE(composer->simulateFinishWithResult(result));
        EXPECT_FALSE(composer->simulateFinishWithResult(MessageComposeResultSent));  // once only
        // A single entry shows that the refused second call did not reach the delegate either.
        EXPECT_EQ(outcome->results, std::vector<MessageComposeResult>{result});
        // The dismissal is not animated, so it has to be complete by the time
        // simulateFinishWithResult returns.
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Without a delegate nobody hears it.
    auto lonely = std::make_shared<MFMessageComposeViewController>();
    // The return value tells whether a delegate was told, so it is false here.
    EXPECT_FALSE(lonely->simulateFinishWithResult(MessageComposeResultSent));
}

}  // namespace
