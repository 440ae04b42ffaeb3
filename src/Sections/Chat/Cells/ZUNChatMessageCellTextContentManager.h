#pragma once
#include <memory>

#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"

class NSAttributedString;
class RichTextLabel;

// A text message: a rich-text label with the message's text, its emoji tags
// shown as inline emoji (the unsupported-type hint when the body has none),
// light on outgoing bubbles and dark on incoming ones, laid out for the width
// the bubble gives. Its menu offers "复制", which copies the text.
class ZUNChatMessageCellTextContentManager : public ZUNChatMessageCellContentManagerBase {
public:
    ZUNChatMessageCellTextContentManager();
    ~ZUNChatMessageCellTextContentManager() override;

    const std::shared_ptr<RichTextLabel>& label() const { return label_; }
    // The parsed text setData gave the label (null before): what it shows
    // once currentSizeForWidth laid it out.
    const std::shared_ptr<const NSAttributedString>& shownText() const { return text_; }

    std::shared_ptr<UIView> contentView() const override;
    void setData() override;
    // Lays the shown text out for the width (unbounded when not positive)
    // and hands the layout to the label; its size rounded up, one point
    // wider.
    CGSize currentSizeForWidth(double width) override;
    std::map<std::string, std::string> actions() const override { return {{"复制", "copyText:"}}; }
    bool performAction(const std::string& action) override;
    // Puts the shown text on the general pasteboard.
    void copyText();

    // The text a model shows.
    static std::string displayText(const ZUNChatMessageModel& model);
    static double estimatedHeightInternal(const ZUNChatMessageModel& model, double width);

private:
    std::shared_ptr<RichTextLabel> label_;
    std::shared_ptr<const NSAttributedString> text_;
};
