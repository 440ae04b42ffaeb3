#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class NSTimer;
class UIImageView;
class UILabel;
class UITextField;

// The SMS code row of the mobile-account screens: an SMS icon, the code
// field and, at the right end, the send label ("获取验证码") that a countdown
// of 60 seconds replaces after the owner starts it, coming back as
// "重新获取". The owner attaches its own tap recogniser to the send label and
// decides when to start or stop the countdown. The counter label's text is
// the countdown's only state. Built in code, 280 × 44 points. Main thread
// only; the timer runs on the main run loop.
class CorvaneCoinrailPhoneCodeView : public UIView {
public:
    static std::shared_ptr<CorvaneCoinrailPhoneCodeView> phoneCodeView();
    CorvaneCoinrailPhoneCodeView();
    ~CorvaneCoinrailPhoneCodeView() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UITextField>& phoneCodeTextField() const { return phoneCodeTextField_; }
    const std::shared_ptr<UILabel>& sendAuthLabel() const { return sendAuthLabel_; }
    const std::shared_ptr<UILabel>& counterLabel() const { return counterLabel_; }
    const std::shared_ptr<NSTimer>& counterTimer() const { return counterTimer_; }

    // Styles the row; the owner calls it once after creating the view.
    void setupSubviews();
    void startCounter();
    void handleCounter();
    // Stops the countdown and shows the send label with the text it had.
    void disableCounter();

private:
    void stopTimer();
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UITextField> phoneCodeTextField_;
    std::shared_ptr<UILabel> sendAuthLabel_;
    std::shared_ptr<UILabel> counterLabel_;
    std::shared_ptr<NSTimer> counterTimer_;
};
