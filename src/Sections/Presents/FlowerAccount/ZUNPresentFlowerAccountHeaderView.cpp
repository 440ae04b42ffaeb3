#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountHeaderView.h"

#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNPresentFlowerAccountHeaderView::ZUNPresentFlowerAccountHeaderView(CGRect frame) : UIView(frame) {
    createComponents();
}

ZUNPresentFlowerAccountHeaderView::~ZUNPresentFlowerAccountHeaderView() = default;

void ZUNPresentFlowerAccountHeaderView::createComponents() {
    const auto css = ZUNPresentStyleSheet::currentStyleSheet();
    setBackgroundColor(css->colorOfBackground());
    UIView* box = this;

    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("bg_flower"));
    background->setContentMode(UIViewContentModeScaleAspectFill);
    background->setClipsToBounds(true);
    addSubview(background);
    ConstraintBuilder::make(background, [box](ConstraintMaker& make) { make.edges().equalTo(box); });

    auto block = std::make_shared<UIView>();
    addSubview(block);
    ConstraintBuilder::make(block, [box](ConstraintMaker& make) { make.center().equalTo(box); });
    UIView* content = block.get();

    auto row = std::make_shared<UIView>();
    block->addSubview(row);
    ConstraintBuilder::make(row, [content](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(content));
        make.centerX().equalTo(ViewAttribute::centerX(content));
        make.leading().greaterThanOrEqualTo(ViewAttribute::leading(content));
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(content));
    });
    UIView* line = row.get();

    auto flower = UIImage::imageNamed("gift_flower");
    auto icon = std::make_shared<UIImageView>(flower);
    row->addSubview(icon);
    const CGFloat iconWidth = css->flowerReceivedListFlowerIconWidth();
    const CGFloat iconHeight =
        flower && flower->size().width > 0 ? iconWidth * flower->size().height / flower->size().width : iconWidth;
    ConstraintBuilder::make(icon, [line, iconWidth, iconHeight](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(line);
        make.size().equalTo(CGSizeMake(iconWidth, iconHeight));
    });
    UIView* iconView = icon.get();

    flowerCountLabel_ = std::make_shared<UILabel>();
    flowerCountLabel_->setFont(css->fontOfH0());
    flowerCountLabel_->setTextColor(css->flowerReceivedListCountColor());
    flowerCountLabel_->setText(std::string("0"));
    row->addSubview(flowerCountLabel_);
    const CGFloat spacing2 = css->lengthOfHorizontalSpacing2();
    ConstraintBuilder::make(flowerCountLabel_, [line, iconView, spacing2](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconView)).offset(spacing2);
        make.centerY().equalTo(ViewAttribute::centerY(line));
    });
    UIView* number = flowerCountLabel_.get();

    auto unit = std::make_shared<UILabel>();
    unit->setText(std::string("朵"));
    unit->setFont(css->fontOfH3());
    unit->setTextColor(css->colorOfDarkerText());
    row->addSubview(unit);
    const CGFloat spacing4 = css->lengthOfHorizontalSpacing4();
    ConstraintBuilder::make(unit, [line, number, spacing4](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(number)).offset(spacing4);
        make.baseline().equalTo(ViewAttribute::baseline(number));
        make.trailing().equalTo(ViewAttribute::trailing(line));
    });

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfH4());
    titleLabel_->setTextColor(css->colorOfDarkerText());
    block->addSubview(titleLabel_);
    const CGFloat spacing1 = css->lengthOfVerticalSpacing1();
    ConstraintBuilder::make(titleLabel_, [content, line, spacing1](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(line)).offset(spacing1);
        make.bottom().equalTo(ViewAttribute::bottom(content));
        make.centerX().equalTo(ViewAttribute::centerX(content));
        make.leading().greaterThanOrEqualTo(ViewAttribute::leading(content));
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(content));
    });
}

std::optional<std::string> ZUNPresentFlowerAccountHeaderView::title() const {
    return titleLabel_->text();
}

void ZUNPresentFlowerAccountHeaderView::setTitle(const std::optional<std::string>& title) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setText(title);
}

void ZUNPresentFlowerAccountHeaderView::setCount(std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    count_ = count;
    flowerCountLabel_->setText(std::to_string(count));
}
