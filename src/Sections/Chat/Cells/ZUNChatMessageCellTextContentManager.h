#pragma once
#include <memory>

#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"

class NSAttributedString;
class UILabel;

// A text message: a multi-line label with the message's text (the
// unsupported-type hint when the body has none), light on outgoing bubbles
// and dark on incoming ones. Its menu offers "复制", which copies the text.
class ZUNChatMessageCellTextContentManager : public ZUNChatMessageCellContentManagerBase {
public:
    ZUNChatMessageCellTextContentManager();
    ~ZUNChatMessageCellTextContentManager() override;

    const std::shared_ptr<UILabel>& label() const { return label_; }

    std::shared_ptr<UIView> contentView() const override;
    void setData() override;
    CGSize currentSizeForWidth(double width) override;
    std::map<std::string, std::string> actions() const override { return {{"复制", "copyText:"}}; }
    bool performAction(const std::string& action) override;
    // Puts the shown text on the general pasteboard.
    void copyText();

    // The text a model shows.
    static std::string displayText(const ZUNChatMessageModel& model);
    static double estimatedHeightInternal(const ZUNChatMessageModel& model, double width);

private:
    std::shared_ptr<UILabel> label_;
};
