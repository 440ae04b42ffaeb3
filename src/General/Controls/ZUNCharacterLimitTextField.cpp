#include "General/Controls/ZUNCharacterLimitTextField.h"

#include "General/Additions/NSString+Enhanced.h"
#include "General/Controls/CALayer+ZUNShake.h"
#include "General/Controls/ZUNUITextFieldDelegate.h"
#include "General/Controls/ZUNUnderlineStroke.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UILabel.h"

namespace {

// The first limit composed character sequences of text.
std::string characterLimitTextFieldPrefix(const std::string& text, std::uint64_t limit) {
    std::uint64_t count = 0;
    std::size_t endUnits = 0;
    enumerateComposedCharacterSequences(text, [&](std::string_view, NSRange range, bool& stop) {
        if (count == limit) {
            stop = true;
            return;
        }
        ++count;
        endUnits = range.location + range.length;
    });
    return substringWithRange(text, NSMakeRange(0, endUnits)).value_or(text);
}

}  // namespace

std::shared_ptr<ZUNCharacterLimitTextField> ZUNCharacterLimitTextField::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto field = std::make_shared<ZUNCharacterLimitTextField>(PassKey<ZUNCharacterLimitTextField>(), frame);
    field->setup();
    field->createComponents();
    return field;
}

ZUNCharacterLimitTextField::ZUNCharacterLimitTextField(PassKey<ZUNCharacterLimitTextField>, CGRect frame)
    : ZUNTextField(frame) {}

void ZUNCharacterLimitTextField::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    auto style = ZUNStyleSheet::currentStyleSheet();
    setClipsToBounds(false);
    characterLimitLabel_ = std::make_shared<UILabel>();
    characterLimitLabel_->setFont(style->fontOfH3());
    characterLimitLabel_->setTextColor(style->colorOfDarkText());
    setDelegate(nullptr);
    std::weak_ptr<ZUNCharacterLimitTextField> weakSelf = self<ZUNCharacterLimitTextField>();
    addTarget(nullptr, bindWeak(weakSelf, &ZUNCharacterLimitTextField::textChanged), UIControlEventEditingChanged,
              "textChanged");
    setBorderStyle(UITextBorderStyle::None);
    setTextColor(style->colorOfDarkerText());
    setFont(style->fontOfH3());
}

void ZUNCharacterLimitTextField::setCharacterLimit(std::uint64_t limit) {
    ZUN_ASSERT_MAIN_THREAD();
    characterLimit_ = limit;
    if (limit == 0) {
        setRightView(nullptr);
        return;
    }
    setRightView(characterLimitLabel_);
    setRightViewMode(UITextFieldViewMode::Never);
    updateCharacterLimitLabel();
}

std::uint64_t ZUNCharacterLimitTextField::countedLength() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto marked = markedTextRange();
    if (!marked || marked->length == 0) return lengthRespecting32BitCharacters(text());
    // Composing text is not a character yet: count the committed text only.
    auto committed = PlatformTextInput::replacing(text(), *marked, std::string());
    return lengthRespecting32BitCharacters(committed ? *committed : text());
}

std::optional<std::string> ZUNCharacterLimitTextField::characterLimitString() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!hasCharacterLimit()) return std::nullopt;
    return std::to_string(countedLength()) + "/" + std::to_string(characterLimit_);
}

void ZUNCharacterLimitTextField::updateCharacterLimitLabel() {
    ZUN_ASSERT_MAIN_THREAD();
    characterLimitLabel_->setText(characterLimitString());
    characterLimitLabel_->sizeToFit();
    setNeedsLayout();
}

void ZUNCharacterLimitTextField::textChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!hasCharacterLimit()) return;
    // Each backspace below announces another editing change.
    if (trimming_) return;
    const auto marked = markedTextRange();
    if (!(marked && marked->length > 0) && countedLength() > characterLimit_) {
        auto keepAlive = self<ZUNCharacterLimitTextField>();
        zun_inflexibleShake(characterLimitLabel_->layer());
        trimming_ = true;
        // Backspace removes what was just typed or pasted, before the caret.
        // It stops helping when the caret reaches the start (say, after the
        // limit was lowered): the excess then goes from the end.
        std::uint64_t length = countedLength();
        while (length > characterLimit_) {
            if (!deleteBackward()) break;
            const std::uint64_t shorter = countedLength();
            if (shorter >= length) break;
            length = shorter;
        }
        if (length > characterLimit_) {
            UITextField::setText(characterLimitTextFieldPrefix(text(), characterLimit_));
            NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidChangeNotification,
                                                                        keepAlive);
        }
        trimming_ = false;
    }
    updateCharacterLimitLabel();
}

void ZUNCharacterLimitTextField::setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) {
    delegateWrapper_ = ZUNUITextFieldDelegate::initWithInternalDelegate(delegate);
    UITextField::setDelegate(delegateWrapper_);
}

std::shared_ptr<UITextFieldDelegate> ZUNCharacterLimitTextField::delegate() const {
    ZUN_ASSERT_MAIN_THREAD();
    return delegateWrapper_ ? delegateWrapper_->internalDelegate() : nullptr;
}

void ZUNCharacterLimitTextField::drawRect(CGRect rect) {
    ZUNTextField::drawRect(rect);
    auto style = ZUNStyleSheet::currentStyleSheet();
    const CGFloat height = bounds().size.height;
    ZUNStrokeUnderline(CGPointMake(0, height), CGPointMake(rect.size.width, height), style->textFieldUnderlineWidth(),
                       isFirstResponder() ? style->colorOfDarkerText() : style->solidButtonDisabledBackgroundColor(),
                       true);
}
