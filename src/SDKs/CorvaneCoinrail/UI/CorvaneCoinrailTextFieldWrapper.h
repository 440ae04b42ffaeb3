#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UITextField;

// A text field with a leading icon inside the theme's hairline frame: the
// icon at (5, height / 2 − 12, 25 × 25), the field at (40, 8, 230 × 25) in
// the system font 15. Both constructors (with a frame, or the layout's
// default) run the same set-up, with the bounds of that moment. Main thread
// only.
class CorvaneCoinrailTextFieldWrapper : public UIView {
public:
    CorvaneCoinrailTextFieldWrapper();
    explicit CorvaneCoinrailTextFieldWrapper(CGRect frame);

    const std::shared_ptr<UIImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<UITextField>& textFieldView() const { return textFieldView_; }

    // The icon shows the named bundle image, the field the placeholder.
    void renderWithImageName(const std::string& imageName, const std::string& placeholder);

private:
    void setupTextFieldWrapper();
    std::shared_ptr<UIImageView> logoImageView_;
    std::shared_ptr<UITextField> textFieldView_;
};
