#include "Sections/MySpace/Verification/ZUNAuthenticationBenefitsCell.h"

#include <nlohmann/json.hpp>

#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNIconWithLabelView::ZUNIconWithLabelView(const std::shared_ptr<UIImage>& icon,
                                           const std::optional<std::string>& title)
    : UIView(CGRectZero), css_(ZUNPersonAuthenticationStyleSheet::currentStyleSheet()) {
    UIView* box = this;
    iconImageView_ = std::make_shared<UIImageView>();
    addSubview(iconImageView_);
    const CGSize iconSize = css_->sizeOfIcon();
    ConstraintBuilder::make(iconImageView_, [box, iconSize](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(box));
        make.centerX().equalTo(ViewAttribute::centerX(box));
        make.size().equalTo(iconSize);
    });
    UIView* iconView = iconImageView_.get();

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(css_->colorOfDarkText());
    titleLabel_->setFont(css_->fontOfH6());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setNumberOfLines(2);
    addSubview(titleLabel_);
    const CGFloat gap = css_->titleToIconOffset();
    ConstraintBuilder::make(titleLabel_, [box, iconView, gap](ConstraintMaker& make) {
        make.leading().trailing().equalTo(box);
        make.top().equalTo(ViewAttribute::bottom(iconView)).offset(gap);
    });

    iconImageView_->setImage(icon);
    setTitle(title);
}

ZUNIconWithLabelView::~ZUNIconWithLabelView() = default;

void ZUNIconWithLabelView::setTitle(const std::optional<std::string>& title) {
    title_ = title;
    titleLabel_->setText(title);
}

ZUNAuthenticationBenefitsCell::ZUNAuthenticationBenefitsCell(UITableViewCellStyle style,
                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    setupTitleLabel();
    setupIconWithLabels();
}

ZUNAuthenticationBenefitsCell::~ZUNAuthenticationBenefitsCell() = default;

Json ZUNAuthenticationBenefitsCell::config() {
    return Json::array({
        {{"icon", "icn_badge"}, {"title", "专属荣耀\n标志"}},
        {{"icon", "icn_ranking"}, {"title", "竞争排名\n赢大奖"}},
        {{"icon", "icn_friends"}, {"title", "结交更多\n好友"}},
        {{"icon", "icn_gift"}, {"title", "更高活动\n中奖率"}},
    });
}

void ZUNAuthenticationBenefitsCell::setupTitleLabel() {
    const auto css = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText(std::string(kTitle));
    titleLabel_->setFont(css->fontOfBoldH3());
    titleLabel_->setTextColor(css->colorOfItemTitle());
    contentView()->addSubview(titleLabel_);
    UIView* content = contentView().get();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat top = css->lengthOfHorizontalSpacing1();
    ConstraintBuilder::make(titleLabel_, [content, margin, top](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
        make.top().equalTo(ViewAttribute::top(content)).offset(top);
    });
}

void ZUNAuthenticationBenefitsCell::setupIconWithLabels() {
    const auto css = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    const Json items = config();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGSize itemSize = css->sizeOfIconWithLabelSize();
    const CGFloat margin = css->marginToLeftSuperView();
    // Four items spread over the row: the divisor is the number of gaps.
    const CGFloat gap = (width - 2 * margin - static_cast<CGFloat>(items.size()) * itemSize.width) / 3;
    UIView* content = contentView().get();
    UIView* previous = nullptr;
    for (const auto& item : items) {
        auto view = std::make_shared<ZUNIconWithLabelView>(UIImage::imageNamed(item["icon"].get<std::string>()),
                                                           item["title"].get<std::string>());
        contentView()->addSubview(view);
        iconWithLabels_.push_back(view);
        ConstraintBuilder::make(view, [content, previous, itemSize, margin, gap](ConstraintMaker& make) {
            make.size().equalTo(itemSize);
            make.top().equalTo(ViewAttribute::top(content)).offset(margin);
            if (previous) {
                make.leading().equalTo(ViewAttribute::trailing(previous)).offset(gap);
            } else {
                make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
            }
        });
        previous = view.get();
    }
}
