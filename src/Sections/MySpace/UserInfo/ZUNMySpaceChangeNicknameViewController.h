#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITextField.h"

class NSNotification;
class UIButton;
class UILabel;
class ZUNSpinningAnimationView;
class ZUNTextField;

// The one-line page that edits the nickname (type 0) or the friend manifesto
// (type 1): a counter under the field, the server's rules checked before
// saving, a spinner over the save button while the server answers; on
// success the profile record takes the text, is refreshed and the page
// leaves. Lengths count characters as the rules do (an emoji counts once).
// Main thread only.
class ZUNMySpaceChangeNicknameViewController : public ZUNUIViewController, public UITextFieldDelegate {
public:
    static std::shared_ptr<ZUNMySpaceChangeNicknameViewController> initWithTextType(std::int64_t textType);
    explicit ZUNMySpaceChangeNicknameViewController(std::int64_t textType);
    ~ZUNMySpaceChangeNicknameViewController() override;

    // Called once per save, just before the text is sent.
    std::function<void()> nicknameChangedBlock;

    std::int64_t textType() const { return textType_; }
    const std::optional<std::string>& nickname() const { return nickname_; }
    const std::optional<std::string>& originalNickname() const { return originalNickname_; }
    const std::shared_ptr<ZUNTextField>& nicknameTextField() const { return nicknameTextField_; }
    const std::shared_ptr<UILabel>& hintLabel() const { return hintLabel_; }
    const std::shared_ptr<UIButton>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<ZUNSpinningAnimationView>& spinner() const { return spinner_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    // Leaves at once when the text is as it was; otherwise asks first.
    void goBack();
    void saveNickname();
    // The text's length as the rules count it, and the rules' longest length.
    std::int64_t textLength() const;
    std::int64_t maxLength() const;

private:
    void textDidChange(const NSNotification& notification);
    void putNicknameToServer();
    void resetHintLabel();
    void updateConfirmButtonState();
    void setHintLabelHintText(const std::string& text);
    void setHintLabelErrorText(const std::string& text);
    void removeSpinner();
    bool hasLimits() const;

    std::int64_t textType_;
    std::optional<std::string> nickname_;
    std::optional<std::string> originalNickname_;
    std::shared_ptr<ZUNTextField> nicknameTextField_;
    std::shared_ptr<UILabel> hintLabel_;
    std::shared_ptr<UIButton> confirmButton_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<ZUNSpinningAnimationView> spinner_;
};
