#include "Sections/Chat/Cells/ZUNChatMessageCellTextContentManager.h"

#include <cmath>
#include <limits>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

// The text with its emoji tags made into inline emoji, in the given
// attributes (shared by the text, not copied).
std::shared_ptr<NSMutableAttributedString> chatTextParsed(const std::string& text,
                                                          std::shared_ptr<const NSAttributeDictionary> attributes) {
    auto parsed = NSMutableAttributedString::stringWithSharedAttributes(text, std::move(attributes));
    ZUNRevavEmojiTextParser parser;
    parser.parseText(parsed.get(), nullptr);
    return parsed;
}

// The attributes of a bubble's text in one font and colour, made once for
// each of the last two pairs (a font and a side's colour, the two sides
// alternating) and shared by the texts made in them; the pair is held, so the
// same objects mean the same attributes. Never destroyed, as the texts below.
std::shared_ptr<const NSAttributeDictionary> chatTextAttributes(const std::shared_ptr<UIFont>& font,
                                                                const std::shared_ptr<UIColor>& colour) {
    struct Kept {
        std::shared_ptr<UIFont> font;
        std::shared_ptr<UIColor> colour;
        std::shared_ptr<const NSAttributeDictionary> attributes;
    };
    static auto* kept = new Kept[2];
    for (int i = 0; i < 2; ++i) {
        if (kept[i].attributes && kept[i].font == font && kept[i].colour == colour) return kept[i].attributes;
    }
    kept[1] = std::move(kept[0]);
    kept[0] = Kept{font, colour,
                   std::make_shared<const NSAttributeDictionary>(
                       NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, colour}})};
    return kept[0].attributes;
}

// The bubble's text as its label shows it: the parsed text in the sheet's
// font and the side's colour. Its height is estimated from the same text (the
// colour takes no part in the layout), so both agree.
struct ChatShownText {
    std::shared_ptr<UIFont> font;
    std::shared_ptr<UIColor> colour;
    std::shared_ptr<NSMutableAttributedString> text;
};

ChatShownText chatShownText(const ZUNChatMessageModel& model) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const bool outgoing = model.message() && model.message()->outgoing();
    ChatShownText shown{sheet->fontOfH3(), outgoing ? sheet->colorOfLighterText() : sheet->colorOfDarkerText(),
                        nullptr};
    shown.text = chatTextParsed(ZUNChatMessageCellTextContentManager::displayText(model),
                                chatTextAttributes(shown.font, shown.colour));
    return shown;
}

// The text the last height estimate parsed, for the fill of its message's
// cell: a message's row is measured as it joins the list, and its cell is
// filled in the same layout pass. Taken by that fill; kept for the message
// instance it was parsed from, in that font and colour (main thread only).
struct ChatEstimatedText {
    std::weak_ptr<WrenletMessage> message;
    ChatShownText shown;
};

// Never destroyed: a text it holds would be released while the process
// exits, after the fonts' and colours' static objects may be gone.
ChatEstimatedText& chatEstimatedText() {
    static auto* last = new ChatEstimatedText;
    return *last;
}

// The estimate's text when it was parsed for this model's message in the
// font and colour it would be parsed in now, else a fresh parse.
ChatShownText chatTakeShownText(const ZUNChatMessageModel& model) {
    auto& last = chatEstimatedText();
    ChatShownText taken;
    if (last.shown.text && model.message() && last.message.lock() == model.message()) {
        const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
        const auto colour = model.message()->outgoing() ? sheet->colorOfLighterText() : sheet->colorOfDarkerText();
        if (last.shown.font == sheet->fontOfH3() && last.shown.colour == colour) taken = std::move(last.shown);
    }
    last = ChatEstimatedText{};
    return taken.text ? taken : chatShownText(model);
}

}  // namespace

ZUNChatMessageCellTextContentManager::ZUNChatMessageCellTextContentManager() {
    label_ = std::make_shared<RichTextLabel>(CGRectZero);
    // As a label, it takes no touches: the bubble's button above it does.
    label_->setUserInteractionEnabled(false);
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
    // Every run of the parsed text carries the side's colour (the inline
    // emoji's too), so the label needs no colour of its own.
    text_ = chatTakeShownText(*currentModel).text;
    // A reused bubble lays the new text out at once in the width it had, so
    // the label never shows an old text or none until the cell's next
    // layout; that layout measures again only for another width.
    const auto& shown = label_->textLayout();
    label_->setTextLayout(shown ? RichTextLayout::layoutWithHandedOverText(text_, shown->containerSize()) : nullptr);
}

CGSize ZUNChatMessageCellTextContentManager::currentSizeForWidth(double width) {
    if (!text_) return CGSizeZero;
    const CGFloat wrap = width > 0 && std::isfinite(width) ? width : kPlatformTextUnboundedExtent;
    const auto& shown = label_->textLayout();
    if (!shown || shown->text() != text_ || shown->containerSize().width != wrap)
        label_->setTextLayout(
            RichTextLayout::layoutWithHandedOverText(text_, CGSizeMake(wrap, kPlatformTextUnboundedExtent)));
    const CGSize size = label_->textLayout()->textBoundingSize();
    return CGSizeMake(size.width + 1, size.height);
}

bool ZUNChatMessageCellTextContentManager::performAction(const std::string& action) {
    if (action != "copyText:") return false;
    copyText();
    return true;
}

void ZUNChatMessageCellTextContentManager::copyText() {
    // The text as it was sent, emoji tags and all.
    UIPasteboard::generalPasteboard()->setString(currentModel ? displayText(*currentModel)
                                                 : text_      ? text_->string()
                                                              : std::string());
}

double ZUNChatMessageCellTextContentManager::estimatedHeightInternal(const ZUNChatMessageModel& model, double width) {
    auto shown = chatShownText(model);
    const double height = shown.text
                              ->boundingRectWithSize(CGSizeMake(width, std::numeric_limits<CGFloat>::max()),
                                                     NSStringDrawingUsesLineFragmentOrigin)
                              .size.height;
    chatEstimatedText() = ChatEstimatedText{model.message(), std::move(shown)};
    return height;
}
