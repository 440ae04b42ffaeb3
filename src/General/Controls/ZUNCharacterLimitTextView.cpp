#include "General/Controls/ZUNCharacterLimitTextView.h"

#include <limits>

#include "General/Controls/ZUNInternalUITextView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNCharacterLimitTextView> ZUNCharacterLimitTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNCharacterLimitTextView>(PassKey<ZUNCharacterLimitTextView>(), frame);
    view->createComponents();
    return view;
}

ZUNCharacterLimitTextView::ZUNCharacterLimitTextView(PassKey<ZUNCharacterLimitTextView>, CGRect frame)
    : ZUNCharacterLimitTextViewContainer(frame) {}

void ZUNCharacterLimitTextView::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    internalTextView_ = ZUNInternalUITextView::initWithFrame(CGRectZero);
    internalTextView_->setOwner(self<ZUNCharacterLimitTextView>());
    auto style = ZUNStyleSheet::currentStyleSheet();
    internalTextView_->setFont(style->fontOfH3());
    internalTextView_->setTextColor(style->colorOfDarkerText());
    createContainerComponents(internalTextView_);
    internalTextView_->setDelegate(nullptr);
}

std::shared_ptr<ZUNPlaceholderTextView> ZUNCharacterLimitTextView::textView() const {
    ZUN_ASSERT_MAIN_THREAD();
    return internalTextView_;
}

std::uint64_t ZUNCharacterLimitTextView::characterLimit() const {
    return static_cast<std::uint64_t>(internalTextView_->lengthThreshold());
}

void ZUNCharacterLimitTextView::setCharacterLimit(std::uint64_t limit) {
    const auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    internalTextView_->setLengthThreshold(static_cast<std::int64_t>(std::min(limit, largest)));
}
