#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTextFieldWrapper.h"

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

CorvaneCoinrailTextFieldWrapper::CorvaneCoinrailTextFieldWrapper() : UIView() {
    setupTextFieldWrapper();
}

CorvaneCoinrailTextFieldWrapper::CorvaneCoinrailTextFieldWrapper(CGRect frame) : UIView(frame) {
    setupTextFieldWrapper();
}

void CorvaneCoinrailTextFieldWrapper::setupTextFieldWrapper() {
    // The theme only styles the layer; during construction it gets a
    // non-owning handle to this view.
    CorvaneCoinrailTheme::renderTextFieldWrapperView(std::shared_ptr<UIView>(std::shared_ptr<UIView>(), this));
    logoImageView_ = std::make_shared<UIImageView>(CGRectMake(5, bounds().size.height / 2 - 12, 25, 25));
    textFieldView_ = std::make_shared<UITextField>(CGRectMake(40, 8, 230, 25));
    textFieldView_->setFont(UIFont::systemFontOfSize(15));
    addSubview(logoImageView_);
    addSubview(textFieldView_);
}

void CorvaneCoinrailTextFieldWrapper::renderWithImageName(const std::string& imageName,
                                                          const std::string& placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    logoImageView_->setImage(CorvaneCoinrailTheme::image(imageName));
    textFieldView_->setPlaceholder(placeholder);
}
