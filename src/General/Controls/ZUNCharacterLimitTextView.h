#pragma once
#include <cstdint>
#include <memory>

#include "General/Controls/ZUNCharacterLimitTextViewContainer.h"
#include "Platform/Foundation/PassKey.h"

class ZUNInternalUITextView;
class ZUNPlaceholderTextView;

// The multi-line form control: an embedded placeholder text view above a
// bottom line that darkens while editing, a character limit that works as
// the view's warning threshold (text over it stays; the badge counts the
// excess) and an optional height that grows with the text. Make it with
// initWithFrame. Main thread only.
class ZUNCharacterLimitTextView : public ZUNCharacterLimitTextViewContainer {
public:
    static std::shared_ptr<ZUNCharacterLimitTextView> initWithFrame(CGRect frame);
    ZUNCharacterLimitTextView(PassKey<ZUNCharacterLimitTextView>, CGRect frame);

    void createComponents();

    const std::shared_ptr<ZUNInternalUITextView>& internalTextView() const { return internalTextView_; }
    // The same view, as screens see it.
    std::shared_ptr<ZUNPlaceholderTextView> textView() const;

    std::uint64_t characterLimit() const override;
    void setCharacterLimit(std::uint64_t limit) override;

private:
    std::shared_ptr<ZUNInternalUITextView> internalTextView_;
};
