#pragma once
#include <cstdint>
#include <memory>

#include "General/Controls/ZUNCharacterLimitTextViewContainer.h"
#include "Platform/Foundation/PassKey.h"

class ZUNInternalRichTextView;
class ZUNPlaceholderRichTextView;

// The rich-text twin of ZUNCharacterLimitTextView (the forum composer's
// title and content fields): the embedded rich-text view has no left and
// right text insets. Make it with initWithFrame. Main thread only.
class ZUNCharacterLimitRichTextView : public ZUNCharacterLimitTextViewContainer {
public:
    static std::shared_ptr<ZUNCharacterLimitRichTextView> initWithFrame(CGRect frame);
    ZUNCharacterLimitRichTextView(PassKey<ZUNCharacterLimitRichTextView>, CGRect frame);

    void createComponents();

    const std::shared_ptr<ZUNInternalRichTextView>& internalTextView() const { return internalTextView_; }
    std::shared_ptr<ZUNPlaceholderRichTextView> textView() const;

    std::uint64_t characterLimit() const override;
    void setCharacterLimit(std::uint64_t limit) override;

private:
    std::shared_ptr<ZUNInternalRichTextView> internalTextView_;
};
