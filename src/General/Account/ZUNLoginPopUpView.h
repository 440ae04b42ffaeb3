#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNPopUpView.h"

class UIButton;
class UIImageView;
class UILabel;
class UIViewController;
class ZUNLoginTypeView;

// A full-screen pop-up that asks how to log in: the passport (which closes
// the pop-up and opens the login manager's login) or a phone number (not
// offered: an alert says so). Every way out runs loginCancelBlock once; the
// passport choice also hands the same block to the login manager as its
// cancel block. Nothing in the app opens it by itself: a caller makes it with
// initWithFrame, sets the screen and the blocks and shows it with
// showPopUpViewWithBackgroundView. Main thread only.
class ZUNLoginPopUpView : public ZUNPopUpView {
public:
    using LoginSuccessBlock = ZUNLoginManager::LoginUserBlock;
    using LoginCancelBlock = std::function<void()>;

    static std::shared_ptr<ZUNLoginPopUpView> initWithFrame(CGRect frame,
                                                            const std::shared_ptr<UIView>& backgroundView);

    std::shared_ptr<ZUNLoginManager> loginManager;
    std::shared_ptr<UIViewController> originViewController;
    LoginSuccessBlock loginSuccessBlock;
    LoginCancelBlock loginCancelBlock;

    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ZUNLoginTypeView>& corvaneLoginButton() const { return corvaneLoginButton_; }
    const std::shared_ptr<ZUNLoginTypeView>& phoneLoginButton() const { return phoneLoginButton_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::optional<std::string>& selectTypeString() const { return selectTypeString_; }

    // Replaces the hint line's text.
    void setHintInfo(std::optional<std::string> hint);
    // Keeps the text and shows it in the hint line.
    void setSelectTypeString(std::optional<std::string> text);
    // The alert for a login method that is not offered.
    void loginTypeNotSupport();
    // The base's animated dismissal, then loginCancelBlock when set.
    void dismissPopUpView() override;
    static void setCornerRadius(double radius, const std::shared_ptr<UIView>& view);

protected:
    explicit ZUNLoginPopUpView(CGRect frame);

private:
    void setButtons();
    void choosePassport();

    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIImageView> imageView_;
    std::optional<std::string> selectTypeString_;
    std::shared_ptr<ZUNLoginTypeView> corvaneLoginButton_;
    std::shared_ptr<ZUNLoginTypeView> phoneLoginButton_;
    std::shared_ptr<UIButton> closeButton_;
};
