#pragma once
// The form on which the user publishes a hero formation (a line-up) of a game
// tool: the formation drawn small by a view the subclass supplies, a title
// field, a description field, "发送" and "取消". It is pushed on top of the
// screens on which the formation was built and, after Send, goes straight back
// to the line-up list the building started from, handing it the formation, the
// title and the description (both trimmed of white space and line breaks).
//
// The receiving screen is the nearest screen below the form in its navigation
// stack that answers ZUNHeroFormUploadReceiver, however many screens lie in
// between; with none, Send publishes nothing and leaves the form like a plain
// back. Limits come from the "lineup_title" and "lineup_desc" validators in
// force when the form was built. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITextView.h"

class UIBarButtonItem;
class UIButton;
class UIScrollView;
class UITapGestureRecognizer;
class UIView;
class ZUNAlertView;
class ZUNCharacterLimitTextField;
class ZUNCharacterLimitTextView;
class ZUNHeroFormModel;
class ZUNInputValidatorModel;
class ZUNKDLWHeroFormStyleSheet;

// A screen that takes a finished formation to publish (the line-up lists).
class ZUNHeroFormUploadReceiver {
public:
    virtual ~ZUNHeroFormUploadReceiver() = default;
    virtual void uploadHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& heroFormModel, const std::string& title,
                                     const std::string& description) = 0;
};

class ZUNUploadHeroFormViewController : public ZUNUIViewController, public UITextViewDelegate {
public:
    using SendAction = std::function<void(const std::shared_ptr<ZUNHeroFormModel>& heroFormModel,
                                          const std::string& title, const std::string& description)>;
    using ExitAction = std::function<void()>;

    static constexpr const char* kSendTitle = "发送";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kExitQuestion = "确定退出此次编辑？";

    ZUNUploadHeroFormViewController();
    ~ZUNUploadHeroFormViewController() override;

    const std::shared_ptr<UIView>& heroFormView() const { return heroFormView_; }
    const std::shared_ptr<ZUNCharacterLimitTextField>& titleTextField() const { return titleTextField_; }
    const std::shared_ptr<ZUNCharacterLimitTextView>& detailTextView() const { return detailTextView_; }
    const std::shared_ptr<UIScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ZUNInputValidatorModel>& inputValidator() const { return inputValidator_; }
    const std::string& placeholderName() const { return placeholderName_; }
    // Stores the text and puts it into the title field at once (fields are
    // built in viewDidLoad: subclasses set placeholders after it).
    void setPlaceholderName(const std::string& placeholder);
    const std::string& placeholderDesc() const { return placeholderDesc_; }
    void setPlaceholderDesc(const std::string& placeholder);
    const std::shared_ptr<ZUNHeroFormModel>& heroFormModel() const { return heroFormModel_; }
    // Stores the model and, once the view is loaded, shows it (setupUI).
    void setHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& model);
    const SendAction& sendAction() const { return sendAction_; }
    void setSendAction(SendAction action) { sendAction_ = std::move(action); }
    const ExitAction& exitAction() const { return exitAction_; }
    void setExitAction(ExitAction action) { exitAction_ = std::move(action); }

    // Hooks of the games' forms. Base: no view; nothing.
    virtual std::shared_ptr<UIView> createHeroFormView() { return nullptr; }
    virtual void setHeroModel(const std::shared_ptr<ZUNHeroFormModel>& model, const std::shared_ptr<UIView>& view);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void setupUI();

    // The nearest screen below the form that takes the formation, or none.
    std::shared_ptr<UIViewController> receivingViewController() const;
    // Disabled unless both the description and the title pass their validator.
    void updateSendBarButtonItem();
    void touchSend();
    // Asks "确定退出此次编辑？"; "确定" (index 1) leaves.
    void touchCancelBarButtonItem();
    // exitAction when set, and nothing else; otherwise the swipe-back gesture
    // comes back and the stack pops to the receiving screen (animated; with
    // none, the form alone is popped).
    void exit();
    // The cancel alert's answer.
    void alertViewClickedButtonAtIndex(long buttonIndex);
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;

private:
    void buildForm();

    std::shared_ptr<UIView> heroFormView_;
    std::shared_ptr<ZUNCharacterLimitTextField> titleTextField_;
    std::shared_ptr<ZUNCharacterLimitTextView> detailTextView_;
    std::shared_ptr<UIScrollView> contentScrollView_;
    std::shared_ptr<UIButton> sendButton_;
    std::shared_ptr<ZUNInputValidatorModel> inputValidator_;
    ZUNKDLWHeroFormStyleSheet* css_ = nullptr;
    std::string placeholderName_;
    std::string placeholderDesc_;
    std::shared_ptr<ZUNHeroFormModel> heroFormModel_;
    SendAction sendAction_;
    ExitAction exitAction_;
    std::shared_ptr<ZUNAlertView> exitAlert_;
};
