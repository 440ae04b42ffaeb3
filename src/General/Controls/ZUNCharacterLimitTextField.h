#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNTextField.h"
#include "Platform/Foundation/PassKey.h"

class ZUNUITextFieldDelegate;

// A ZUNTextField with a character limit: a counter "count/limit" at its right
// end (in place of the clear button) and input beyond the limit removed while
// it is typed. Characters are composed character sequences (an emoji with
// modifiers, a flag or a letter with combining marks count one); text an
// input method is still composing is neither counted nor cut until it is
// committed. The screen's delegate sits behind a forwarder that redraws the
// field when editing begins and ends. Make it with initWithFrame. Main
// thread only.
class ZUNCharacterLimitTextField : public ZUNTextField {
public:
    static std::shared_ptr<ZUNCharacterLimitTextField> initWithFrame(CGRect frame);
    ZUNCharacterLimitTextField(PassKey<ZUNCharacterLimitTextField>, CGRect frame);

    // The limit's part of the set-up (after ZUNTextField's).
    void createComponents();

    std::uint64_t characterLimit() const { return characterLimit_; }
    // 0 removes the counter (the clear button does not come back) and lets
    // any length through; otherwise the counter becomes the right view.
    void setCharacterLimit(std::uint64_t limit);
    bool hasCharacterLimit() const { return characterLimit_ != 0; }
    const std::shared_ptr<UILabel>& characterLimitLabel() const { return characterLimitLabel_; }
    const std::shared_ptr<ZUNUITextFieldDelegate>& delegateWrapper() const { return delegateWrapper_; }

    // The committed text's length in composed character sequences (the part
    // an input method is composing left out).
    std::uint64_t countedLength() const;
    // None without a limit; else "count/limit".
    std::optional<std::string> characterLimitString() const;
    void updateCharacterLimitLabel();
    // On every editing change: cuts committed text beyond the limit.
    void textChanged();

    // Wraps the screen's delegate in a new forwarder and installs that;
    // delegate() answers the screen's delegate, not the forwarder.
    void setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) override;
    std::shared_ptr<UITextFieldDelegate> delegate() const;

    void drawRect(CGRect rect) override;

private:
    std::uint64_t characterLimit_ = 0;
    std::shared_ptr<UILabel> characterLimitLabel_;
    std::shared_ptr<ZUNUITextFieldDelegate> delegateWrapper_;
    bool trimming_ = false;
};
