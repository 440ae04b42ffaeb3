#include "Sections/Zones/SingleGame/ZUNSpecialAreaCollectionViewSectionHeader.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
constexpr CGFloat kHeaderLineHeight = 0.5;
}  // namespace

ZUNSpecialAreaCollectionViewSectionHeader::ZUNSpecialAreaCollectionViewSectionHeader(
    PassKey<ZUNSpecialAreaCollectionViewSectionHeader>, CGRect frame)
    : UICollectionReusableView(frame) {}

std::shared_ptr<ZUNSpecialAreaCollectionViewSectionHeader>
ZUNSpecialAreaCollectionViewSectionHeader::makeFromLayoutFile(CGRect frame) {
    auto header = std::make_shared<ZUNSpecialAreaCollectionViewSectionHeader>(
        PassKey<ZUNSpecialAreaCollectionViewSectionHeader>(), frame);
    header->awakeFromLayoutFile();
    return header;
}

void ZUNSpecialAreaCollectionViewSectionHeader::awakeFromLayoutFile() {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    auto self = this->self<ZUNSpecialAreaCollectionViewSectionHeader>();

    topLinebreakView_ = std::make_shared<UIView>();
    bottomLinebreakView_ = std::make_shared<UIView>();
    for (const auto& line : {topLinebreakView_, bottomLinebreakView_}) {
        line->setBackgroundColor(UIColor::colorWithWhite(1, 0.2));
        line->setHidden(true);
        addSubview(line);
    }
    ConstraintBuilder::make(topLinebreakView_, [&self](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(self);
        make.height().equalTo(kHeaderLineHeight);
    });
    ConstraintBuilder::make(bottomLinebreakView_, [&self](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(self);
        make.height().equalTo(kHeaderLineHeight);
    });

    iconImageView_ = std::make_shared<UIImageView>(nullptr);
    addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&self](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(self);
        make.width().equalTo(ZUNStyleSheet::designLength(6));
    });

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfBoldH4());
    titleLabel_->setTextColor(UIColor::whiteColor());
    addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&self](ConstraintMaker& make) {
        make.leading().equalTo(self).offset(ZUNStyleSheet::designLength(32));
        make.centerY().equalTo(self);
    });

    moreButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    moreButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    moreButton_->setTitleColor(css->colorOfBlueTint(), UIControlStateNormal);
    moreButton_->titleLabel()->setFont(css->fontOfH4());
    moreButton_->setTitleEdgeInsets(UIEdgeInsets{0, 0, 0, ZUNStyleSheet::designLength(32 + 6 + 10)});
    moreButton_->setImageEdgeInsets(UIEdgeInsets{0, 0, 0, -ZUNStyleSheet::designLength(23)});
    std::weak_ptr<ZUNSpecialAreaCollectionViewSectionHeader> weakSelf = self;
    moreButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNSpecialAreaCollectionViewSectionHeader::moreAction),
                           UIControlEventTouchUpInside);
    addSubview(moreButton_);
    ConstraintBuilder::make(moreButton_, [&self](ConstraintMaker& make) {
        make.trailing().top().bottom().equalTo(self);
        make.width().equalTo(self).multipliedBy(0.5);
    });
}

void ZUNSpecialAreaCollectionViewSectionHeader::setHeaderType(std::int64_t type) {
    ZUN_ASSERT_MAIN_THREAD();
    headerType_ = type;
    if (type == 1) moreButton_->setHidden(true);
}

void ZUNSpecialAreaCollectionViewSectionHeader::moreAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (headerActionBlock_) headerActionBlock_(headerType_);
}

void ZUNSpecialAreaCollectionViewSectionHeader::hideBreakline() {
    ZUN_ASSERT_MAIN_THREAD();
    topLinebreakView_->setHidden(true);
    bottomLinebreakView_->setHidden(true);
}
