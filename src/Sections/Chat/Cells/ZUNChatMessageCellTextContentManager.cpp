#include "Sections/Chat/Cells/ZUNChatMessageCellTextContentManager.h"

#include <cmath>
#include <limits>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Emoji/View/ZUNChatStyleSheet.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

// The text with its emoji tags made into inline emoji, in the given attributes: what the bubble shows and what its
// height is estimated from, so both agree.
std::shared_ptr<NSMutableAttributedString> chatTextParsed(const std::string& text, NSAttributeDictionary attributes) {
    auto parsed = std::make_shared<NSMutableAttributedString>(text, std::move(attributes));
    ZUNRevavEmojiTextParser parser;
    parser.parseText(parsed.get(), nullptr);
    return parsed;
}

}  // namespace

ZUNChatMessageCellTextContentManager::ZUNChatMessageCellTextContentManager() {
    label_ = std::make_shared<UILabel>(CGRectZero);
    label_->setFont(ZUNChatStyleSheet::currentStyleSheet()->fontOfH3());
    label_->setNumberOfLines(0);
}

ZUNChatMessageCellTextContentManager::~ZUNChatMessageCellTextContentManager() = default;

std::shared_ptr<UIView> ZUNChatMessageCellTextContentManager::contentView() const {
    return label_;
}

std::string ZUNChatMessageCellTextContentManager::displayText(const ZUNChatMessageModel& model) {
    const auto text = WrenletMessage_asTextMessage(model.message());
    const auto shown = text ? WrenletTextMessage_messageText(*text) : std::nullopt;
    return shown.value_or(unsupportHintString());
}

void ZUNChatMessageCellTextContentManager::setData() {
    if (!currentModel) return;
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const bool outgoing = currentModel->message() && currentModel->message()->outgoing();
    const auto colour = outgoing ? sheet->colorOfLighterText() : sheet->colorOfDarkerText();
    // The label's colour fills the runs the text leaves without one (the
    // inline emoji); a reused bubble of the same side has it already.
    if (!label_->textColor() || !colour || !(*label_->textColor() == *colour)) label_->setTextColor(colour);
    label_->setAttributedText(chatTextParsed(displayText(*currentModel), {{NSFontAttributeName, sheet->fontOfH3()},
                                                                          {NSForegroundColorAttributeName, colour}}));
}

CGSize ZUNChatMessageCellTextContentManager::currentSizeForWidth(double width) {
    label_->setPreferredMaxLayoutWidth(width);
    const CGSize size = label_->intrinsicContentSize();
    return CGSizeMake(std::ceil(size.width) + 1, std::ceil(size.height));
}

bool ZUNChatMessageCellTextContentManager::performAction(const std::string& action) {
    if (action != "copyText:") return false;
    copyText();
    return true;
}

void ZUNChatMessageCellTextContentManager::copyText() {
    // The text as it was sent, emoji tags and all.
    UIPasteboard::generalPasteboard()->setString(currentModel ? displayText(*currentModel) : label_->text());
}

double ZUNChatMessageCellTextContentManager::estimatedHeightInternal(const ZUNChatMessageModel& model, double width) {
    const NSAttributeDictionary attributes = {
        {NSFontAttributeName, ZUNChatStyleSheet::currentStyleSheet()->fontOfH3()}};
    const auto text = chatTextParsed(displayText(model), attributes);
    return text
        ->boundingRectWithSize(CGSizeMake(width, std::numeric_limits<CGFloat>::max()),
                               NSStringDrawingUsesLineFragmentOrigin)
        .size.height;
}
