#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupSystemTableViewCell.h"

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupCellParts.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupOperationView.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
// The heading of the card: name and time.
constexpr CGFloat kSystemHeadingHeight = 44;
}  // namespace

std::shared_ptr<ZUNKDLWLineupSystemTableViewCell> ZUNKDLWLineupSystemTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNKDLWLineupSystemTableViewCell>(PassKey<ZUNKDLWLineupSystemTableViewCell>(), style,
                                                                   std::move(reuseIdentifier));
    cell->buildCard();
    cell->awakeFromNib();
    return cell;
}

ZUNKDLWLineupSystemTableViewCell::ZUNKDLWLineupSystemTableViewCell(PassKey<ZUNKDLWLineupSystemTableViewCell>,
                                                                   UITableViewCellStyle style,
                                                                   std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}
ZUNKDLWLineupSystemTableViewCell::~ZUNKDLWLineupSystemTableViewCell() = default;

void ZUNKDLWLineupSystemTableViewCell::buildCard() {
    const auto content = contentView();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    mainView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, 300));
    content->addSubview(mainView_);
    ConstraintBuilder::make(mainView_, [&](ConstraintMaker& make) { make.edges().equalTo(content); });
    const auto card = mainView_;
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(UIFont::systemFontOfSize(15));
    timeLabel_ = std::make_shared<UILabel>();
    timeLabel_->setFont(UIFont::systemFontOfSize(12));
    topLineView_ = std::make_shared<UIView>();
    bottomLineView_ = std::make_shared<UIView>();
    lineupView_ = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    for (const auto& part : {std::static_pointer_cast<UIView>(nameLabel_), std::static_pointer_cast<UIView>(timeLabel_),
                             topLineView_, bottomLineView_})
        card->addSubview(part);
    const auto name = nameLabel_;
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(card).offset(14);
        make.top().equalTo(card);
        make.height().equalTo(kSystemHeadingHeight);
    });
    ConstraintBuilder::make(timeLabel_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(card).offset(-14);
        make.centerY().equalTo(name);
    });
    ConstraintBuilder::make(topLineView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        make.top().equalTo(ViewAttribute::bottom(name));
        make.height().equalTo(1);
    });
}

void ZUNKDLWLineupSystemTableViewCell::awakeFromNib() {
    css_ = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    contentView()->setBackgroundColor(UIColor::clearColor());
    mainView_->setClipsToBounds(false);
    mainView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    nameLabel_->setTextColor(css_->colorOfDarkerText());
    timeLabel_->setTextColor(css_->colorOfDarkText());
    topLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    bottomLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());

    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    std::weak_ptr<ZUNKDLWLineupSystemTableViewCell> weak = self<ZUNKDLWLineupSystemTableViewCell>();
    labelView_ = zunMakeLineupDescriptionView(width, [weak] {
        auto cell = weak.lock();
        if (cell && cell->cellExpandBlock_) cell->cellExpandBlock_(cell);
    });
    const auto card = mainView_;
    const auto topLine = topLineView_;
    const CGFloat margin = css_->descriptionLabelMargin();
    card->addSubview(labelView_);
    ConstraintBuilder::make(labelView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(topLine)).offset(margin);
        make.leading().equalTo(card).offset(margin);
        make.trailing().equalTo(card).offset(-margin);
    });
    card->addSubview(lineupView_);
    heroFormView_ = zunAddLineupFormationView(lineupView_);

    operationView_ = ZUNKDLWLineupOperationView::initWithFrame(CGRectMake(0, 0, width, css_->bottomViewHeight()));
    card->addSubview(operationView_);
    const CGFloat barHeight = css_->bottomViewHeight();
    ConstraintBuilder::make(operationView_, [&](ConstraintMaker& make) {
        make.height().equalTo(barHeight);
        make.leading().trailing().bottom().equalTo(card);
    });
    const auto bar = operationView_;
    ConstraintBuilder::make(bottomLineView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        make.bottom().equalTo(ViewAttribute::top(bar));
        make.height().equalTo(1);
    });
}

void ZUNKDLWLineupSystemTableViewCell::setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    timeLabel_->setText(simplifiedTime ? model->simplifiedTimeString : model->timeString);
    nameLabel_->setText(model->lineupName);
    operationView_->setModel(model);
    // The formation stands centred under the description.
    CGRect holder = lineupView_->frame();
    holder.origin.y = kSystemHeadingHeight +
                      (model->cellFrame ? (model->cellFrame->displayMode != 0 ? model->cellFrame->fullTextViewHeight
                                                                              : model->cellFrame->textViewHeight)
                                        : 0) +
                      2 * css_->descriptionLabelMargin();
    holder.origin.x = css_->lineupLRMargin() + css_->displayCellMargin();
    lineupView_->setFrame(holder);
    zunFillLineupDescriptionAndFormation(*model, *labelView_, *heroFormView_, *lineupView_);
    ConstraintBuilder::update(topLineView_, [&](ConstraintMaker& make) { make.height().equalTo(css_->lengthOf1px()); });
    ConstraintBuilder::update(bottomLineView_,
                              [&](ConstraintMaker& make) { make.height().equalTo(css_->lengthOf1px()); });
    operationView_->setHidden(!needOperationView_);
    bottomLineView_->setHidden(!needOperationView_);
}

void ZUNKDLWLineupSystemTableViewCell::showMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect card = mainView_->bounds();
    highlightLayer_ =
        zunShowLineupMaskLayer(highlightLayer_, *mainView_, css_->colorOfHighlightedMaskOnDarkBackground(),
                               CGRectMake(0, 0, card.size.width, card.size.height - css_->bottomViewHeight()));
}

void ZUNKDLWLineupSystemTableViewCell::hideMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!highlightLayer_) return;
    highlightLayer_->removeFromSuperlayer();
    highlightLayer_ = nullptr;
}
