#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersTableViewCell.h"

#include <cmath>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupCellParts.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupOperationView.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
// The description's margins in this card (fixed points).
constexpr CGFloat kRaidersDescriptionMargin = 14;
// The bar's height in this card (fixed points).
constexpr CGFloat kRaidersBarHeight = 42;
constexpr CGFloat kRaidersNameHeight = 30;
}  // namespace

std::shared_ptr<ZUNKDLWLineupRaidersTableViewCell> ZUNKDLWLineupRaidersTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNKDLWLineupRaidersTableViewCell>(PassKey<ZUNKDLWLineupRaidersTableViewCell>(), style,
                                                                    std::move(reuseIdentifier));
    cell->buildCard();
    cell->awakeFromNib();
    return cell;
}

ZUNKDLWLineupRaidersTableViewCell::ZUNKDLWLineupRaidersTableViewCell(PassKey<ZUNKDLWLineupRaidersTableViewCell>,
                                                                     UITableViewCellStyle style,
                                                                     std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}
ZUNKDLWLineupRaidersTableViewCell::~ZUNKDLWLineupRaidersTableViewCell() = default;

void ZUNKDLWLineupRaidersTableViewCell::buildCard() {
    const auto content = contentView();
    const auto& css = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    masterView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, 300));
    content->addSubview(masterView_);
    ConstraintBuilder::make(masterView_, [&](ConstraintMaker& make) { make.edges().equalTo(content); });
    const auto card = masterView_;

    headerView_ = std::make_shared<UIControl>();
    card->addSubview(headerView_);
    const CGFloat headerHeight = css->headerViewHeight();
    ConstraintBuilder::make(headerView_, [&](ConstraintMaker& make) {
        make.top().leading().trailing().equalTo(card);
        make.height().equalTo(headerHeight);
    });
    userHeaderControl_ = std::make_shared<ZUNUserHeaderControl>(CGRectMake(0, 0, width - 60, headerHeight));
    headerView_->addSubview(userHeaderControl_);
    opButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    opButton_->setImage(UIImage::imageNamed("btn_more_normal"), UIControlStateNormal);
    headerView_->addSubview(opButton_);
    const auto header = headerView_;
    ConstraintBuilder::make(userHeaderControl_, [&](ConstraintMaker& make) {
        make.leading().equalTo(header).offset(14);
        make.top().bottom().equalTo(header);
        make.trailing().equalTo(header).offset(-60);
    });
    ConstraintBuilder::make(opButton_, [&](ConstraintMaker& make) {
        make.trailing().top().bottom().equalTo(header);
        make.width().equalTo(52);
    });
    uploadingIndicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    headerView_->addSubview(uploadingIndicator_);
    ConstraintBuilder::make(uploadingIndicator_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(header).offset(-14);
        make.centerY().equalTo(header);
    });

    topLineView_ = std::make_shared<UIView>();
    dividerLineView_ = std::make_shared<UIView>();
    bottomLineView_ = std::make_shared<UIView>();
    lineupLabel_ = std::make_shared<UILabel>();
    lineupLabel_->setFont(UIFont::systemFontOfSize(15));
    lineupView_ = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    for (const auto& part :
         {topLineView_, dividerLineView_, bottomLineView_, std::static_pointer_cast<UIView>(lineupLabel_)})
        card->addSubview(part);
    ConstraintBuilder::make(topLineView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        make.top().equalTo(ViewAttribute::bottom(header));
        make.height().equalTo(1);
    });
    const auto topLine = topLineView_;
    ConstraintBuilder::make(lineupLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(card).offset(14);
        make.trailing().equalTo(card).offset(-14);
        make.top().equalTo(ViewAttribute::bottom(topLine)).offset(8);
        make.height().equalTo(kRaidersNameHeight);
    });
    dividerLineView_->setHidden(true);
}

void ZUNKDLWLineupRaidersTableViewCell::awakeFromNib() {
    css_ = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    userInfoManager_ = ZUNUserInfoManager::manager();
    setBackgroundColor(css_->colorOfBackground());
    contentView()->setBackgroundColor(css_->colorOfBackground());
    masterView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    masterView_->setClipsToBounds(false);
    lineupLabel_->setTextColor(css_->colorOfDarkerText());
    topLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    bottomLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());

    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    std::weak_ptr<ZUNKDLWLineupRaidersTableViewCell> weak = self<ZUNKDLWLineupRaidersTableViewCell>();
    labelView_ = zunMakeLineupDescriptionView(width, [weak] {
        auto cell = weak.lock();
        if (cell && cell->cellExpandBlock_) cell->cellExpandBlock_(cell);
    });
    const auto card = masterView_;
    const auto name = lineupLabel_;
    card->addSubview(labelView_);
    ConstraintBuilder::make(labelView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(name)).offset(kRaidersDescriptionMargin);
        make.leading().equalTo(card).offset(kRaidersDescriptionMargin);
        make.trailing().equalTo(card).offset(-kRaidersDescriptionMargin);
    });
    card->addSubview(lineupView_);
    heroFormView_ = zunAddLineupFormationView(lineupView_);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    uploadingIndicator_->stopAnimating();

    opButton_->setImage(UIImage::imageNamed("btn_more_pressed"), UIControlStateHighlighted);
    opButton_->setImageEdgeInsets(UIEdgeInsetsMake(13, 15, 13, 11));
    opButton_->setHidden(true);
    opButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (cell && cell->showOperationActionSheetBlock_) cell->showOperationActionSheetBlock_();
        },
        UIControlEventTouchUpInside);

    operationView_ = ZUNKDLWLineupOperationView::initWithFrame(CGRectMake(0, 0, width, kRaidersBarHeight));
    card->addSubview(operationView_);
    ConstraintBuilder::make(operationView_, [&](ConstraintMaker& make) {
        make.height().equalTo(kRaidersBarHeight);
        make.leading().trailing().bottom().equalTo(card);
    });
    const auto bar = operationView_;
    ConstraintBuilder::make(bottomLineView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        make.bottom().equalTo(ViewAttribute::top(bar));
        make.height().equalTo(1);
    });

    // The cover over a line-up still being sent: it swallows taps and presses.
    thisMaskView_ = std::make_shared<UIView>();
    thisMaskView_->setBackgroundColor(css_->colorOfWhiteMask());
    thisMaskView_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(nullptr, [](const std::shared_ptr<UIGestureRecognizer>&) {}));
    auto press =
        std::make_shared<UILongPressGestureRecognizer>(nullptr, [](const std::shared_ptr<UIGestureRecognizer>&) {});
    press->setMinimumPressDuration(0.15);
    thisMaskView_->addGestureRecognizer(press);
    card->insertSubview(thisMaskView_, 100);
    ConstraintBuilder::make(thisMaskView_, [&](ConstraintMaker& make) { make.edges().equalTo(card); });
    thisMaskView_->setHidden(true);

    resendAndCancelView_ = ZUNRetryRemoveToolbarView::initWithFrame(CGRectMake(0, 0, 100, 30));
    card->addSubview(resendAndCancelView_);
    const CGFloat barWidth = std::round(width * 225 / 720);
    ConstraintBuilder::make(resendAndCancelView_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(card).offset(-11);
        make.width().equalTo(barWidth);
        make.height().equalTo(30);
        make.top().equalTo(card).offset(14);
    });
    card->bringSubviewToFront(resendAndCancelView_);
    resendAndCancelView_->setHidden(true);

    headerView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    userHeaderControl_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (cell && cell->touchHeader_) cell->touchHeader_();
        },
        UIControlEventTouchUpInside);
}

void ZUNKDLWLineupRaidersTableViewCell::setTouchRetryButtonBlock(Block block) {
    touchRetryButtonBlock_ = block;
    resendAndCancelView_->setTouchRetryButtonBlock(std::move(block));
}

void ZUNKDLWLineupRaidersTableViewCell::setTouchCancelButtonBlock(Block block) {
    touchCancelButtonBlock_ = block;
    resendAndCancelView_->setTouchRemoveButtonBlock(std::move(block));
}

void ZUNKDLWLineupRaidersTableViewCell::setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    if (model->player) userHeaderControl_->setupUIForUserInfoModel(*model->player);
    userHeaderControl_->publishDateLabel()->setText(simplifiedTime ? model->simplifiedTimeString : model->timeString);
    lineupLabel_->setText(model->lineupName);
    CGRect holder = lineupView_->frame();
    const CGFloat text = model->cellFrame ? (model->cellFrame->displayMode != 0 ? model->cellFrame->fullTextViewHeight
                                                                                : model->cellFrame->textViewHeight)
                                          : 0;
    holder.origin.y = css_->headerViewHeight() + 8 + kRaidersNameHeight + 2 * kRaidersDescriptionMargin + text;
    holder.origin.x = css_->lineupLRMargin() + css_->displayCellMargin();
    lineupView_->setFrame(holder);
    zunFillLineupDescriptionAndFormation(*model, *labelView_, *heroFormView_, *lineupView_);
    ConstraintBuilder::update(topLineView_, [&](ConstraintMaker& make) { make.height().equalTo(css_->lengthOf1px()); });
    ConstraintBuilder::update(bottomLineView_,
                              [&](ConstraintMaker& make) { make.height().equalTo(css_->lengthOf1px()); });
    auto me = userInfoManager_ ? userInfoManager_->userInfo() : nullptr;
    const bool mine =
        me && me->userId && model->player && model->player->userId && *me->userId == *model->player->userId;
    opButton_->setHidden(!mine);
    operationView_->setHidden(!needOperationView_);
    bottomLineView_->setHidden(!needOperationView_);
}

void ZUNKDLWLineupRaidersTableViewCell::showMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect card = masterView_->bounds();
    const CGFloat top = css_->headerViewHeight();
    highlightLayer_ =
        zunShowLineupMaskLayer(highlightLayer_, *masterView_, UIColor::blackColor()->colorWithAlphaComponent(0.4),
                               CGRectMake(0, top, card.size.width, card.size.height - top - css_->bottomViewHeight()));
}

void ZUNKDLWLineupRaidersTableViewCell::hideMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!highlightLayer_) return;
    highlightLayer_->removeFromSuperlayer();
    highlightLayer_ = nullptr;
}
