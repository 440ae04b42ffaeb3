#include "General/Controls/ZUNUITextFieldDelegate.h"

std::shared_ptr<ZUNUITextFieldDelegate> ZUNUITextFieldDelegate::initWithInternalDelegate(
    const std::shared_ptr<UITextFieldDelegate>& internalDelegate) {
    auto wrapper = std::make_shared<ZUNUITextFieldDelegate>(PassKey<ZUNUITextFieldDelegate>());
    wrapper->internalDelegate_ = internalDelegate;
    return wrapper;
}

bool ZUNUITextFieldDelegate::textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) {
    if (auto inner = internalDelegate()) return inner->textFieldShouldBeginEditing(textField);
    return UITextFieldDelegate::textFieldShouldBeginEditing(textField);
}

void ZUNUITextFieldDelegate::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    if (textField) textField->setNeedsDisplay();
    if (auto inner = internalDelegate()) inner->textFieldDidBeginEditing(textField);
}

bool ZUNUITextFieldDelegate::textFieldShouldEndEditing(const std::shared_ptr<UITextField>& textField) {
    if (auto inner = internalDelegate()) return inner->textFieldShouldEndEditing(textField);
    return UITextFieldDelegate::textFieldShouldEndEditing(textField);
}

void ZUNUITextFieldDelegate::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    if (textField) textField->setNeedsDisplay();
    if (auto inner = internalDelegate()) inner->textFieldDidEndEditing(textField);
}

bool ZUNUITextFieldDelegate::textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField,
                                                                    NSRange range, const std::string& string) {
    if (auto inner = internalDelegate()) return inner->textFieldShouldChangeCharactersInRange(textField, range, string);
    return UITextFieldDelegate::textFieldShouldChangeCharactersInRange(textField, range, string);
}

bool ZUNUITextFieldDelegate::textFieldShouldClear(const std::shared_ptr<UITextField>& textField) {
    if (auto inner = internalDelegate()) return inner->textFieldShouldClear(textField);
    return UITextFieldDelegate::textFieldShouldClear(textField);
}

bool ZUNUITextFieldDelegate::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    if (auto inner = internalDelegate()) return inner->textFieldShouldReturn(textField);
    return UITextFieldDelegate::textFieldShouldReturn(textField);
}
