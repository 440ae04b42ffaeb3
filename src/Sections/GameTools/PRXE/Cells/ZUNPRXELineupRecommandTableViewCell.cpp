#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupCellParts.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"

std::shared_ptr<ZUNPRXELineupRecommandTableViewCell> ZUNPRXELineupRecommandTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNPRXELineupRecommandTableViewCell>(PassKey<ZUNPRXELineupRecommandTableViewCell>(),
                                                                      style, std::move(reuseIdentifier));
    cell->setup();
    return cell;
}

ZUNPRXELineupRecommandTableViewCell::ZUNPRXELineupRecommandTableViewCell(PassKey<ZUNPRXELineupRecommandTableViewCell>,
                                                                         UITableViewCellStyle style,
                                                                         std::optional<std::string> reuseIdentifier)
    : ZUNPRXELineupTableViewCell(style, std::move(reuseIdentifier)) {}

ZUNPRXELineupRecommandTableViewCell::~ZUNPRXELineupRecommandTableViewCell() = default;

void ZUNPRXELineupRecommandTableViewCell::setup() {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    std::weak_ptr<ZUNPRXELineupRecommandTableViewCell> weak = self<ZUNPRXELineupRecommandTableViewCell>();

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css_->listTitleLabelFont());
    nameLabel_->setNumberOfLines(0);
    nameLabel_->setPreferredMaxLayoutWidth(width - 2 * margin);
    nameLabel_->setClipsToBounds(true);
    nameLabel_->setTextColor(css_->titleLabelColor());
    mainView_->addSubview(nameLabel_);

    timeLabel_ = std::make_shared<UILabel>();
    timeLabel_->setFont(css_->fontOfH6());
    timeLabel_->setTextColor(css_->colorOfDarkText());
    timeLabel_->setClipsToBounds(true);
    mainView_->addSubview(timeLabel_);

    topLineView_ = std::make_shared<UIView>(CGRectMake(0, css_->yOffsetOfTopLineView(), width, css_->lengthOf1px()));
    mainView_->addSubview(topLineView_);

    labelView_ = zunMakePRXELineupDescriptionView(*css_, [weak] {
        auto cell = weak.lock();
        if (cell && cell->cellExpandBlock_) cell->cellExpandBlock_(cell);
    });
    mainView_->addSubview(labelView_);
    heroFormView_ = ZUNPRXEHeroFormView::initWithFrame(CGRectZero);
    mainView_->addSubview(heroFormView_);

    applyDefaultColors();
    timeLabel_->setBackgroundColor(css_->colorOfListOrCardBackground());
}

void ZUNPRXELineupRecommandTableViewCell::setSelfView(const std::shared_ptr<ZUNLineupModel>& model,
                                                      bool simplifiedTime) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    timeLabel_->setText(simplifiedTime ? model->simplifiedTimeString : model->timeString);
    nameLabel_->setText(model->lineupName);
    operationView_->setModel(model);
    zunFillPRXELineupDescription(*model, *labelView_);
    heroFormView_->setHeroFormModel(model->heroFormModel);
    applyOperationViewVisibility();
    layoutIfNeeded();
}

void ZUNPRXELineupRecommandTableViewCell::setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color) {
    nameLabel_->setBackgroundColor(color);
    timeLabel_->setBackgroundColor(color);
    labelView_->setBackgroundColor(color);
    labelView_->label()->setBackgroundColor(color);
    heroFormView_->setBackgroundColor(color);
}

void ZUNPRXELineupRecommandTableViewCell::layoutSubviews() {
    ZUNPRXELineupTableViewCell::layoutSubviews();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing = css_->lengthOfVerticalSpacing1();
    mainView_->setFrame(CGRectMake(0, 0, width, frame().size.height - spacing));
    const CGSize time = timeLabel_->intrinsicContentSize();
    timeLabel_->setFrame(CGRectMake(width - margin - time.width, css_->yOffsetOfTimeLabel(), time.width, time.height));
    const CGFloat nameWidth = width - 2 * margin - time.width;
    nameLabel_->setFrame(CGRectMake(margin, margin, nameWidth, zunPRXENaturalHeight(nameLabel_, nameWidth)));
    const CGFloat textWidth = width - 2 * margin;
    labelView_->setFrame(CGRectMake(margin, CGRectGetMaxY(topLineView_->frame()) + spacing, textWidth,
                                    zunPRXENaturalHeight(labelView_, textWidth)));
    updateHeroFormViewFrame(CGRectGetMaxY(labelView_->frame()));
}
