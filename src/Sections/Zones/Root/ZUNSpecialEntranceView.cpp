#include "Sections/Zones/Root/ZUNSpecialEntranceView.h"

#include <algorithm>

#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceItemView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNSpecialEntranceView::ZUNSpecialEntranceView(CGRect frame) : UIView(frame) {}

std::shared_ptr<ZUNSpecialEntranceView> ZUNSpecialEntranceView::initWithEntrance(const Entrances& entrance) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNSpecialEntranceView>(CGRectMake(0, 0, 200, 200));
    view->setEntrance(entrance);
    return view;
}

std::size_t ZUNSpecialEntranceView::numberOfColumns(std::size_t e) {
    if (e == 4) return 2;
    if (e < 3) return e;
    return 3;
}

void ZUNSpecialEntranceView::setEntrance(const Entrances& entrance) {
    ZUN_ASSERT_MAIN_THREAD();
    entrance_ = entrance;
    const auto subviews = this->subviews();
    for (const auto& view : subviews) view->removeFromSuperview();
    itemViews_.clear();
    setupSubviews();
}

void ZUNSpecialEntranceView::setupSubviews() {
    const std::size_t e = entrance_.size();
    if (e == 0) return;
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const std::size_t c = numberOfColumns(e);
    const CGFloat g = css->lengthOfVerticalSpacing2();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat w =
        (W - 2 * css->lengthOfGlobalLeftRightMargin() - static_cast<CGFloat>(c - 1) * g) / static_cast<CGFloat>(c);
    const CGFloat h = css->heightOfEntranceItem();
    const CGFloat rowGap = css->lengthOfHorizontalSpacing2();
    std::weak_ptr<ZUNSpecialEntranceView> weakView = self<ZUNSpecialEntranceView>();
    for (std::size_t i = 0; i < std::min(e, kMaximumTiles); ++i) {
        const auto& record = entrance_[i];
        const std::size_t row = i / c;
        const std::size_t column = i % c;
        auto item = std::make_shared<ZUNSpecialAreaEntranceItemView>();
        addSubview(item);
        itemViews_.push_back(item);
        ConstraintBuilder::make(item, [&](ConstraintMaker& make) {
            make.width().equalTo(w);
            make.height().equalTo(h);
            make.leading().equalTo(this).offset(static_cast<CGFloat>(column) * (w + g));
            if (row == 0) {
                make.top().equalTo(this);
            } else {
                make.top().equalTo(this).offset(h + rowGap);
                make.bottom().equalTo(this);
            }
            if (e < 4) make.bottom().equalTo(this);
            if (column == c - 1) make.trailing().equalTo(this);
        });
        if (record) {
            item->setTitle(record->name);
            item->setBgColor(record->color());
            item->setRightIconURL(record->iconURL);
        }
        std::weak_ptr<ZUNSpecialAreaEntranceModel> weakRecord = record;
        item->button()->addTarget(
            nullptr,
            [weakView, weakRecord](const std::shared_ptr<UIControl>&) {
                auto view = weakView.lock();
                auto record = weakRecord.lock();
                if (!view || !record || !view->touchEntranceItemAction) return;
                view->touchEntranceItemAction(record);
            },
            UIControlEventTouchUpInside);
    }
}
