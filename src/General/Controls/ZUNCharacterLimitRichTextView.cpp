#include "General/Controls/ZUNCharacterLimitRichTextView.h"

#include <limits>

#include "General/Controls/ZUNInternalRichTextView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNCharacterLimitRichTextView> ZUNCharacterLimitRichTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNCharacterLimitRichTextView>(PassKey<ZUNCharacterLimitRichTextView>(), frame);
    view->createComponents();
    return view;
}

ZUNCharacterLimitRichTextView::ZUNCharacterLimitRichTextView(PassKey<ZUNCharacterLimitRichTextView>, CGRect frame)
    : ZUNCharacterLimitTextViewContainer(frame) {}

void ZUNCharacterLimitRichTextView::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    internalTextView_ = ZUNInternalRichTextView::initWithFrame(CGRectZero);
    internalTextView_->setOwner(self<ZUNCharacterLimitRichTextView>());
    UIEdgeInsets inset = internalTextView_->textContainerInset();
    inset.left = 0;
    inset.right = 0;
    internalTextView_->setTextContainerInset(inset);
    auto style = ZUNStyleSheet::currentStyleSheet();
    internalTextView_->setFont(style->fontOfH3());
    internalTextView_->setTextColor(style->colorOfDarkerText());
    createContainerComponents(internalTextView_);
    internalTextView_->setDelegate(nullptr);
}

std::shared_ptr<ZUNPlaceholderRichTextView> ZUNCharacterLimitRichTextView::textView() const {
    ZUN_ASSERT_MAIN_THREAD();
    return internalTextView_;
}

std::uint64_t ZUNCharacterLimitRichTextView::characterLimit() const {
    return static_cast<std::uint64_t>(internalTextView_->lengthThreshold());
}

void ZUNCharacterLimitRichTextView::setCharacterLimit(std::uint64_t limit) {
    const auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    internalTextView_->setLengthThreshold(static_cast<std::int64_t>(std::min(limit, largest)));
}
