#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITextField.h"

// The delegate a form field installs between itself and a screen's delegate:
// it holds the screen's delegate weakly, asks the field to redraw when
// editing begins and ends (so drawing that follows focus is refreshed) and
// passes every message on unchanged. Without an inner delegate every
// question gets the platform's default answer.
class ZUNUITextFieldDelegate : public NSObject, public UITextFieldDelegate {
public:
    static std::shared_ptr<ZUNUITextFieldDelegate> initWithInternalDelegate(
        const std::shared_ptr<UITextFieldDelegate>& internalDelegate);
    explicit ZUNUITextFieldDelegate(PassKey<ZUNUITextFieldDelegate>) {}

    std::shared_ptr<UITextFieldDelegate> internalDelegate() const { return internalDelegate_.lock(); }
    void setInternalDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) { internalDelegate_ = delegate; }

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                const std::string& string) override;
    bool textFieldShouldClear(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

private:
    std::weak_ptr<UITextFieldDelegate> internalDelegate_;
};
