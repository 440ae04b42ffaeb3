#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupCellParts.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"

std::shared_ptr<ZUNPRXELineupRaidersTableViewCell> ZUNPRXELineupRaidersTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNPRXELineupRaidersTableViewCell>(PassKey<ZUNPRXELineupRaidersTableViewCell>(), style,
                                                                    std::move(reuseIdentifier));
    cell->setup();
    return cell;
}

ZUNPRXELineupRaidersTableViewCell::ZUNPRXELineupRaidersTableViewCell(PassKey<ZUNPRXELineupRaidersTableViewCell>,
                                                                     UITableViewCellStyle style,
                                                                     std::optional<std::string> reuseIdentifier)
    : ZUNPRXELineupTableViewCell(style, std::move(reuseIdentifier)) {}

ZUNPRXELineupRaidersTableViewCell::~ZUNPRXELineupRaidersTableViewCell() = default;

void ZUNPRXELineupRaidersTableViewCell::setup() {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    std::weak_ptr<ZUNPRXELineupRaidersTableViewCell> weak = self<ZUNPRXELineupRaidersTableViewCell>();

    headerView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, css_->heightOfPlayerHeader()));
    mainView_->addSubview(headerView_);
    userHeaderControl_ = std::make_shared<ZUNUserHeaderControl>(CGRectMake(
        margin, (css_->heightOfPlayerHeader() - css_->heightOfAvatarView()) / 2, width, css_->heightOfAvatarView()));
    userHeaderControl_->nameLabel()->setFont(css_->fontOfH4());
    userHeaderControl_->nameLabel()->setTextColor(css_->titleLabelColor());
    userHeaderControl_->publishDateLabel()->setFont(css_->fontOfH6());
    userHeaderControl_->publishDateLabel()->setTextColor(css_->colorOfDarkText());
    userHeaderControl_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (cell && cell->touchHeader_) cell->touchHeader_();
        },
        UIControlEventTouchUpInside);
    headerView_->addSubview(userHeaderControl_);

    topLineView_ =
        std::make_shared<UIView>(CGRectMake(0, CGRectGetMaxY(headerView_->frame()), width, css_->lengthOf1px()));
    mainView_->addSubview(topLineView_);

    lineupLabel_ = std::make_shared<UILabel>();
    lineupLabel_->setFont(css_->fontOfH3());
    lineupLabel_->setNumberOfLines(0);
    lineupLabel_->setPreferredMaxLayoutWidth(width - 2 * margin);
    lineupLabel_->setTextColor(css_->titleLabelColor());
    mainView_->addSubview(lineupLabel_);

    labelView_ = zunMakePRXELineupDescriptionView(*css_, [weak] {
        auto cell = weak.lock();
        if (cell && cell->cellExpandBlock_) cell->cellExpandBlock_(cell);
    });
    mainView_->addSubview(labelView_);

    heroFormView_ = ZUNPRXEHeroFormView::initWithFrame(CGRectZero);
    mainView_->addSubview(heroFormView_);

    // The cover over a line-up still being sent: it swallows taps and presses.
    thisMaskView_ = std::make_shared<UIView>();
    thisMaskView_->setBackgroundColor(css_->colorOfWhiteMask());
    thisMaskView_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(nullptr, [](const std::shared_ptr<UIGestureRecognizer>&) {}));
    auto press =
        std::make_shared<UILongPressGestureRecognizer>(nullptr, [](const std::shared_ptr<UIGestureRecognizer>&) {});
    press->setMinimumPressDuration(css_->longpressMinimumPressDuration());
    thisMaskView_->addGestureRecognizer(press);
    thisMaskView_->setHidden(true);
    mainView_->insertSubview(thisMaskView_, 100);

    resendAndCancelView_ = ZUNRetryRemoveToolbarView::initWithFrame(
        CGRectMake(0, 0, css_->resendAndCancelViewWidth(), css_->resendAndCancelViewHeight()));
    mainView_->addSubview(resendAndCancelView_);
    mainView_->bringSubviewToFront(resendAndCancelView_);
    resendAndCancelView_->setHidden(true);

    applyDefaultColors();
    headerView_->setBackgroundColor(css_->colorOfListOrCardBackground());
}

void ZUNPRXELineupRaidersTableViewCell::setTouchRetryButtonBlock(Block block) {
    touchRetryButtonBlock_ = block;
    resendAndCancelView_->setTouchRetryButtonBlock(std::move(block));
}

void ZUNPRXELineupRaidersTableViewCell::setTouchCancelButtonBlock(Block block) {
    touchCancelButtonBlock_ = block;
    resendAndCancelView_->setTouchRemoveButtonBlock(std::move(block));
}

void ZUNPRXELineupRaidersTableViewCell::setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    if (model->player) userHeaderControl_->setupUIForUserInfoModel(*model->player);
    const std::string simplified = model->simplifiedTimeString.value_or("");
    if (simplifiedTime) {
        userHeaderControl_->publishDateLabel()->setText((model->commentCount >= 1 ? "最新评论 " : "发布于 ") +
                                                        simplified);
    } else {
        userHeaderControl_->publishDateLabel()->setText(model->createTimeString);
    }
    lineupLabel_->setText(model->lineupName);
    zunFillPRXELineupDescription(*model, *labelView_);
    heroFormView_->setHeroFormModel(model->heroFormModel);
    applyOperationViewVisibility();
    layoutIfNeeded();
}

void ZUNPRXELineupRaidersTableViewCell::setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color) {
    lineupLabel_->setBackgroundColor(color);
    labelView_->setBackgroundColor(color);
    labelView_->label()->setBackgroundColor(color);
    heroFormView_->setBackgroundColor(color);
    headerView_->setBackgroundColor(css_->colorOfListOrCardBackground());
}

void ZUNPRXELineupRaidersTableViewCell::setHeaderViewPerformanceWithBackgroundColor(
    const std::shared_ptr<UIColor>& color) {
    userHeaderControl_->nameLabel()->setBackgroundColor(color);
    userHeaderControl_->nameLabel()->setClipsToBounds(true);
    userHeaderControl_->publishDateLabel()->setBackgroundColor(color);
    userHeaderControl_->publishDateLabel()->setClipsToBounds(true);
    if (userHeaderControl_->avatarView()) userHeaderControl_->avatarView()->setBackgroundColor(color);
    if (userHeaderControl_->authenticatedButton()) userHeaderControl_->authenticatedButton()->setBackgroundColor(color);
}

void ZUNPRXELineupRaidersTableViewCell::layoutSubviews() {
    ZUNPRXELineupTableViewCell::layoutSubviews();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing = css_->lengthOfVerticalSpacing1();
    mainView_->setFrame(CGRectMake(0, 0, width, frame().size.height - spacing));
    thisMaskView_->setFrame(mainView_->bounds());
    const CGFloat textWidth = width - 2 * margin;
    lineupLabel_->setFrame(CGRectMake(margin, CGRectGetMaxY(topLineView_->frame()) + spacing, textWidth,
                                      zunPRXENaturalHeight(lineupLabel_, textWidth)));
    resendAndCancelView_->setFrame(CGRectMake(
        width - css_->resendAndCancelViewTrailing() - css_->resendAndCancelViewWidth(), css_->resendAndCancelViewTop(),
        css_->resendAndCancelViewWidth(), css_->resendAndCancelViewHeight()));
    labelView_->setFrame(CGRectMake(margin, CGRectGetMaxY(lineupLabel_->frame()) + spacing, textWidth,
                                    zunPRXENaturalHeight(labelView_, textWidth)));
    updateHeroFormViewFrame(CGRectGetMaxY(labelView_->frame()));
}
