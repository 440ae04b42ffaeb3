#include "Platform/UIKit/PlatformTextInputSettings.h"

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

PlatformTextInputSettings::PlatformTextInputSettings(CGFloat defaultFontSize)
    : font_(UIFont::systemFontOfSize(defaultFontSize)),
      textColor_(UIColor::blackColor()),
      defaultFontSize_(defaultFontSize) {}

PlatformTextInputSettings::~PlatformTextInputSettings() = default;

void PlatformTextInputSettings::setFont(std::shared_ptr<UIFont> font) {
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(defaultFontSize_);
    textFontChanged();
}

void PlatformTextInputSettings::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
}

std::shared_ptr<NSAttributedString> PlatformTextInputSettings::textInFontAndColor(const std::string& text) const {
    NSAttributeDictionary attributes{{NSFontAttributeName, font_}, {NSForegroundColorAttributeName, textColor_}};
    return std::make_shared<NSAttributedString>(text, attributes);
}
