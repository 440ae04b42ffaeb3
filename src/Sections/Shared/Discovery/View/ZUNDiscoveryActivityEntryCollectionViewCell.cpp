#include "Sections/Shared/Discovery/View/ZUNDiscoveryActivityEntryCollectionViewCell.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "General/Controls/ZUNDateManager.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryCellParts.h"
#include "Sections/Shared/Discovery/View/ZUNTitleEntryBannerView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kActivityEntryForumList = "forum_list";

std::int64_t activityEntrySignedTime(std::uint64_t time) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(time, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
}

}  // namespace

ZUNDiscoveryActivityEntryCollectionViewCell::ZUNDiscoveryActivityEntryCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

ZUNDiscoveryActivityEntryCollectionViewCell::~ZUNDiscoveryActivityEntryCollectionViewCell() = default;

const std::shared_ptr<NSDateFormatter>& ZUNDiscoveryActivityEntryCollectionViewCell::dateFormatter() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<NSDateFormatter> formatter = [] {
        auto made = std::make_shared<NSDateFormatter>();
        made->setDateFormat("M.d");
        return made;
    }();
    return formatter;
}

void ZUNDiscoveryActivityEntryCollectionViewCell::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    UIView* content = contentView().get();
    const CGFloat m = sheet->lengthOfGlobalLeftRightMargin();

    startIndicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_time_now"));
    content->addSubview(startIndicatorImageView_);
    ConstraintBuilder::make(startIndicatorImageView_, [content, m](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(m);
        make.top().equalTo(ViewAttribute::top(content)).offset(m);
    });
    UIView* mark = startIndicatorImageView_.get();

    countDownLabel_ = std::make_shared<UILabel>();
    countDownLabel_->setTextColor(sheet->colorOfOrangeTint());
    countDownLabel_->setFont(sheet->fontOfH3());
    content->addSubview(countDownLabel_);
    const CGFloat horizontal = sheet->itemHorizontalInnerMargin();
    ConstraintBuilder::make(countDownLabel_, [mark, horizontal](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(mark)).offset(horizontal);
        make.centerY().equalTo(ViewAttribute::centerY(mark));
    });
    UIView* countDown = countDownLabel_.get();

    durationLabel_ = std::make_shared<UILabel>();
    durationLabel_->setTextColor(sheet->colorOfLessDarkText());
    durationLabel_->setFont(sheet->fontOfH6());
    content->addSubview(durationLabel_);
    ConstraintBuilder::make(durationLabel_, [content, countDown, m](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-m);
        make.baseline().equalTo(ViewAttribute::baseline(countDown));
    });

    bannerView_ = std::make_shared<ZUNTitleEntryBannerView>();
    content->addSubview(bannerView_);
    zun_placeDiscoveryBanner(bannerView_, content, mark);
    UIView* banner = bannerView_.get();

    connetionLineView_ = std::make_shared<UIView>();
    connetionLineView_->setBackgroundColor(sheet->colorOfSeperatorOnLightBackground());
    content->insertSubview(connetionLineView_, 0);
    const CGFloat lineWidth = 2 * sheet->lengthOf1px();
    ConstraintBuilder::make(connetionLineView_, [content, mark, banner, lineWidth](ConstraintMaker& make) {
        make.centerX().equalTo(ViewAttribute::centerX(mark));
        make.width().equalTo(lineWidth);
        make.bottom().equalTo(ViewAttribute::top(banner));
        make.top().equalTo(ViewAttribute::top(content)).offset(0);
    });

    highlightedView_ = zun_addDiscoveryBannerMask(content, bannerView_);
}

void ZUNDiscoveryActivityEntryCollectionViewCell::setData(const std::shared_ptr<ZUNDiscoveryActivityModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return;
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    bannerView_->setBanner(data->banner.value_or(std::string()));
    bannerView_->setTitle(data->title.value_or(std::string()));
    bannerView_->setViewCount(data->viewCount);

    const auto dates = ZUNDateManager::manager();
    const bool forumList = data->type == kActivityEntryForumList;
    if (forumList) {
        durationLabel_->setText(std::string());
    } else {
        const auto& formatter = dateFormatter();
        const NSDate begin = dates->dateFromServerTime(activityEntrySignedTime(data->beginTime));
        const NSDate end = dates->dateFromServerTime(activityEntrySignedTime(data->endTime));
        durationLabel_->setText(formatter->stringFromDate(begin) + "-" + formatter->stringFromDate(end));
    }

    const std::uint64_t now = data->nowTime;
    const std::uint64_t end = data->endTime + static_cast<std::uint64_t>(dates->serverTimeOffset());
    if (now > end) {
        countDownLabel_->setTextColor(sheet->colorOfDarkText());
        countDownLabel_->setText(std::string("已结束"));
        startIndicatorImageView_->setImage(UIImage::imageNamed("ic_time_over"));
    } else {
        countDownLabel_->setTextColor(sheet->colorOfOrangeTint());
        const std::int64_t days =
            dates->numberOfDaysFromTimeInGMT(activityEntrySignedTime(now), activityEntrySignedTime(end));
        countDownLabel_->setText(days <= 0 ? std::string("今天结束") : std::to_string(days) + "天后结束");
        startIndicatorImageView_->setImage(UIImage::imageNamed("ic_time_now"));
    }
    if (forumList) countDownLabel_->setText(std::string("游戏圈"));
}

void ZUNDiscoveryActivityEntryCollectionViewCell::setIsFirst(bool isFirst) {
    ZUN_ASSERT_MAIN_THREAD();
    if (isFirst == isFirst_) return;
    isFirst_ = isFirst;
    UIView* content = contentView().get();
    const CGFloat offset = isFirst ? ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin() : 0;
    ConstraintBuilder::update(connetionLineView_, [content, offset](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(content)).offset(offset);
    });
}

void ZUNDiscoveryActivityEntryCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNDiscoveryActivityEntryCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}
