#pragma once
// The form on which the user publishes a simulator build: a name field and a
// description field in a scroll view, "发送" and "取消". The subclass adds the
// build's own content below the fields, enables Send and publishes from its
// sendAction; the base neither validates nor leaves on Send. Cancel asks
// "确定退出此次编辑?" only when shouldAlertForExit answers true. Limits come
// from the "lineup_title" and "lineup_desc" validators in force when the form
// was built. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITextView.h"

class UIButton;
class UIScrollView;
class ZUNAlertView;
class ZUNCharacterLimitTextField;
class ZUNCharacterLimitTextView;
class ZUNGameSimulatorStyleSheet;
class ZUNInputValidatorModel;

class ZUNGameSimulatorPublishBaseViewController : public ZUNUIViewController, public UITextViewDelegate {
public:
    using SendAction = std::function<void(const std::string& name, const std::string& description)>;
    using ShouldAlertForExit = std::function<bool()>;
    using ExitAction = std::function<void()>;

    static constexpr const char* kExitQuestion = "确定退出此次编辑?";

    ZUNGameSimulatorPublishBaseViewController();
    ~ZUNGameSimulatorPublishBaseViewController() override;

    const std::shared_ptr<ZUNCharacterLimitTextField>& nameTextField() const { return nameTextField_; }
    const std::shared_ptr<ZUNCharacterLimitTextView>& descTextView() const { return descTextView_; }
    const std::shared_ptr<UIScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
    ZUNGameSimulatorStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNInputValidatorModel>& inputValidator() const { return inputValidator_; }
    const std::string& placeholderName() const { return placeholderName_; }
    // Stored, and put into the field when it exists (also applied when the
    // fields are built, so it may be set before the view loads).
    void setPlaceholderName(const std::string& placeholder);
    const std::string& placeholderDesc() const { return placeholderDesc_; }
    void setPlaceholderDesc(const std::string& placeholder);
    const SendAction& sendAction() const { return sendAction_; }
    void setSendAction(SendAction action) { sendAction_ = std::move(action); }
    const ShouldAlertForExit& shouldAlertForExit() const { return shouldAlertForExit_; }
    void setShouldAlertForExit(ShouldAlertForExit block) { shouldAlertForExit_ = std::move(block); }
    const ExitAction& exitAction() const { return exitAction_; }
    void setExitAction(ExitAction action) { exitAction_ = std::move(action); }

    void viewDidLoad() override;

    // sendAction (when set) with the two texts, unchanged.
    void touchSend();
    void touchCancel();
    // exitAction when set, else goBack.
    void exit();
    // The cancel alert's answer: index 1 ("确定") leaves.
    void alertViewClickedButtonAtIndex(long buttonIndex);

private:
    std::shared_ptr<ZUNCharacterLimitTextField> nameTextField_;
    std::shared_ptr<ZUNCharacterLimitTextView> descTextView_;
    std::shared_ptr<UIScrollView> contentScrollView_;
    std::shared_ptr<UIButton> sendButton_;
    ZUNGameSimulatorStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNInputValidatorModel> inputValidator_;
    std::string placeholderName_;
    std::string placeholderDesc_;
    SendAction sendAction_;
    ShouldAlertForExit shouldAlertForExit_;
    ExitAction exitAction_;
    std::shared_ptr<ZUNAlertView> exitAlert_;
};
