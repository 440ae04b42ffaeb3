#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewCell.h"

#include <cmath>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTOperationView.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCollectionViewCell.h"

namespace {
const char* const kVMRTListSkillCellIdentifier = "ZUNVMRTSkillCollectionViewCell";

std::string vmrtListDateText(const ZUNVMRTListModel& record, bool simplifiedTime) {
    if (!simplifiedTime) return record.createTimeString.value_or(std::string());
    const std::string time = record.simplifiedTimeString.value_or(std::string());
    return (record.commentCount >= 1 ? std::string("最新评论 ") : std::string("发布于 ")) + time;
}
}  // namespace

std::shared_ptr<ZUNVMRTListTableViewCell> ZUNVMRTListTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNVMRTListTableViewCell>(PassKey<ZUNVMRTListTableViewCell>(), style,
                                                           std::move(reuseIdentifier));
    cell->setupSubviews();
    return cell;
}

std::shared_ptr<ZUNVMRTListTableViewCell> ZUNVMRTListTableViewCell::initWithFrame(CGRect frame) {
    auto cell = initWithStyle(UITableViewCellStyleDefault, std::nullopt);
    cell->setFrame(frame);
    return cell;
}

ZUNVMRTListTableViewCell::ZUNVMRTListTableViewCell(PassKey<ZUNVMRTListTableViewCell>, UITableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

ZUNVMRTListTableViewCell::~ZUNVMRTListTableViewCell() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

void ZUNVMRTListTableViewCell::setupSubviews() {
    css_ = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat playerHeader = css_->heightOfPlayerHeader();
    const CGFloat avatar = css_->heightOfAvatarView();
    std::weak_ptr<ZUNVMRTListTableViewCell> weak = self<ZUNVMRTListTableViewCell>();

    mainView_ = std::make_shared<UIView>();
    mainView_->setClipsToBounds(false);
    contentView()->addSubview(mainView_);
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());

    operationView_ = ZUNVMRTOperationView::initWithFrame(CGRectMake(0, 0, width, css_->heightOfOperationView()));
    operationView_->setBackgroundColor(css_->colorOfLighterText());
    mainView_->addSubview(operationView_);

    bottomLineView_ = std::make_shared<UIView>();
    bottomLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    mainView_->addSubview(bottomLineView_);

    headerView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, playerHeader));
    mainView_->addSubview(headerView_);

    userHeaderControl_ =
        std::make_shared<ZUNUserHeaderControl>(CGRectMake(margin, (playerHeader - avatar) / 2, width, avatar));
    userHeaderControl_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (cell && cell->touchHeader_) cell->touchHeader_();
        },
        UIControlEventTouchUpInside);
    userHeaderControl_->nameLabel()->setFont(css_->fontOfH4());
    userHeaderControl_->nameLabel()->setTextColor(css_->titleLabelColor());
    userHeaderControl_->publishDateLabel()->setFont(css_->fontOfH6());
    userHeaderControl_->publishDateLabel()->setTextColor(css_->colorOfDarkText());
    headerView_->addSubview(userHeaderControl_);

    topLineView_ = std::make_shared<UIView>(CGRectMake(0, playerHeader, width, css_->lengthOf1px()));
    topLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    mainView_->addSubview(topLineView_);

    lineupLabel_ = std::make_shared<UILabel>();
    lineupLabel_->setFont(css_->fontOfH3());
    lineupLabel_->setNumberOfLines(1);
    lineupLabel_->setPreferredMaxLayoutWidth(width - 2 * margin);
    mainView_->addSubview(lineupLabel_);

    labelView_ = ZUNExpandableLabelView::initWithFrame(CGRectMake(margin, 0, width - 2 * margin, 0));
    labelView_->label()->setPreferredMaxLayoutWidth(width - 2 * margin);
    labelView_->label()->setFont(css_->descriptionLabelFont());
    labelView_->label()->setTextColor(css_->colorOfDarkText());
    labelView_->setClipsToBounds(true);
    labelView_->setExpandedChangedBlock([weak] {
        auto cell = weak.lock();
        if (cell && cell->cellExpandBlock_) cell->cellExpandBlock_(cell);
    });
    mainView_->addSubview(labelView_);

    // Over the row body while a build is still uploading: it swallows taps
    // and presses; the toolbar and the card lie above it.
    thisMaskView_ = std::make_shared<UIView>();
    thisMaskView_->setBackgroundColor(css_->colorOfWhiteMask());
    thisMaskView_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weak, &ZUNVMRTListTableViewCell::doNothingAction)));
    auto press = std::make_shared<UILongPressGestureRecognizer>(
        nullptr, bindWeak(weak, &ZUNVMRTListTableViewCell::doNothingAction));
    press->setMinimumPressDuration(css_->longpressMinimumPressDuration());
    thisMaskView_->addGestureRecognizer(press);
    thisMaskView_->setHidden(true);
    mainView_->insertSubview(thisMaskView_, 100);

    resendAndCancelView_ = ZUNRetryRemoveToolbarView::initWithFrame(CGRectZero);
    mainView_->addSubview(resendAndCancelView_);
    mainView_->bringSubviewToFront(resendAndCancelView_);
    resendAndCancelView_->setHidden(true);

    cardView_ = ZUNVMRTCardView::initWithFrame(CGRectZero);
    cardView_->setIsShowModifyButton(false);
    mainView_->addSubview(cardView_);

    const CGSize icon = css_->sizeOfIconForIconAndTextView();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(CGSizeMake(icon.width, icon.height + margin));
    layout->setMinimumInteritemSpacing(css_->lengthOfVerticalSpacing4());
    layout->setMinimumLineSpacing(css_->lengthOfVerticalSpacing4());
    collectionView_ = std::make_shared<ZUNUICollectionView>(CGRectZero, layout);
    collectionView_->setScrollsToTop(false);
    collectionView_->registerClass(
        UICollectionView::CellFactory([](CGRect frame) -> std::shared_ptr<UICollectionViewCell> {
            return ZUNVMRTSkillCollectionViewCell::initWithFrame(frame);
        }),
        kVMRTListSkillCellIdentifier);
    collectionView_->setDataSource(self<ZUNVMRTListTableViewCell>());
    collectionView_->setDelegate(self<ZUNVMRTListTableViewCell>());
    cardView_->addContentView(collectionView_);

    setSelectionStyle(UITableViewCellSelectionStyleNone);
    colorForDefault();
}

void ZUNVMRTListTableViewCell::colorForDefault() {
    setBackgroundColor(css_->colorOfBackground());
    contentView()->setBackgroundColor(css_->colorOfBackground());
    mainView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    headerView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    cardView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    lineupLabel_->setTextColor(css_->titleLabelColor());
    topLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    bottomLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    collectionView_->setBackgroundColor(UIColor::clearColor());
    setPerformanceWithBackgroundColor(css_->colorOfListOrCardBackground());
}

void ZUNVMRTListTableViewCell::setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& copy) {
    lineupLabel_->setBackgroundColor(copy);
    labelView_->setBackgroundColor(copy);
    labelView_->label()->setBackgroundColor(copy);
    headerView_->setBackgroundColor(css_->colorOfListOrCardBackground());
}

void ZUNVMRTListTableViewCell::setTouchRetryButtonBlock(Block block) {
    touchRetryButtonBlock_ = block;
    resendAndCancelView_->setTouchRetryButtonBlock(std::move(block));
}

void ZUNVMRTListTableViewCell::setTouchCancelButtonBlock(Block block) {
    touchCancelButtonBlock_ = block;
    resendAndCancelView_->setTouchRemoveButtonBlock(std::move(block));
}

void ZUNVMRTListTableViewCell::setIsShowAllSkills(bool show) {
    isShowAllSkills_ = show;
    setNeedsLayout();
}

void ZUNVMRTListTableViewCell::setSelfView(const std::shared_ptr<ZUNVMRTListModel>& model, bool simplifiedTime) {
    ZUN_ASSERT_MAIN_THREAD();
    listModel_ = model;
    if (!model) return;
    if (model->player) {
        userHeaderControl_->setupUIForUserInfoModel(*model->player);
    } else {
        userHeaderControl_->setNickname(std::string(kEditorsName));
        if (auto avatarImage = userHeaderControl_->avatarView()->headerImageView())
            avatarImage->setImage(UIImage::imageNamed(kEditorsAvatar));
        userHeaderControl_->setEnabled(false);
    }
    userHeaderControl_->publishDateLabel()->setText(vmrtListDateText(*model, simplifiedTime));
    lineupLabel_->setText(model->lineupName);
    labelView_->setText(model->attributedDescription);
    labelView_->setExpanded(model->cellFrame && model->cellFrame->displayMode != 0);
    cardView_->titleLabel()->setText(model->attribute ? model->attribute->selfDescription() : std::string());
    operationView_->setHidden(!needOperationView_);
    bottomLineView_->setHidden(!needOperationView_);
    collectionViewCellDataSourceSingle_ = model->positiveSkills;
    collectionView_->reloadData();
    setNeedsLayout();
}

void ZUNVMRTListTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat height = bounds().size.height;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat v1 = css_->lengthOfVerticalSpacing1();
    const CGFloat bar = css_->heightOfOperationView();
    const CGFloat px = css_->lengthOf1px();

    mainView_->setFrame(CGRectMake(0, 0, width, height - v1));
    thisMaskView_->setFrame(mainView_->bounds());
    const CGFloat titleTop = CGRectGetMaxY(topLineView_->frame()) + v1;
    lineupLabel_->setFrame(
        CGRectMake(margin, titleTop, width - 2 * margin, lineupLabel_->intrinsicContentSize().height));
    resendAndCancelView_->setFrame(CGRectMake(
        width - css_->resendAndCancelViewTrailing() - css_->resendAndCancelViewWidth(), css_->resendAndCancelViewTop(),
        css_->resendAndCancelViewWidth(), css_->resendAndCancelViewHeight()));
    const CGFloat descriptionTop = CGRectGetMaxY(lineupLabel_->frame()) + css_->lengthOfVerticalSpacing2();
    labelView_->setFrame(
        CGRectMake(margin, descriptionTop, width - 2 * margin, labelView_->intrinsicContentSize().height));
    if (isShowAllSkills_) {
        const CGFloat content = listModel_ ? listModel_->cardContentHeight() : 0;
        cardView_->setFrame(CGRectMake(margin, CGRectGetMaxY(labelView_->frame()) + v1, width - 2 * margin,
                                       content + std::round(width * 80 / 720) + margin));
    } else {
        const CGFloat skills = css_->heightOfSkillsViewInList();
        cardView_->setFrame(CGRectMake(margin, height - bar - v1 - margin - skills, width - 2 * margin, skills));
    }
    operationView_->setFrame(CGRectMake(0, height - bar - v1, width, bar));
    bottomLineView_->setFrame(CGRectMake(0, operationView_->frame().origin.y - px, width, px));
}

void ZUNVMRTListTableViewCell::showMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    hideMaskLayer();
    const auto pressed = css_->colorOfSecondLevelNavigationBackground();
    const CGRect body = mainView_->bounds();
    const CGFloat top = css_->heightOfPlayerHeader();
    maskLayer_ = CALayer::layer();
    maskLayer_->setBackgroundColor(pressed->CGColor());
    maskLayer_->setFrame(CGRectMake(0, top, body.size.width, body.size.height - top - css_->heightOfOperationView()));
    mainView_->layer()->insertSublayer(maskLayer_, 0);
    setPerformanceWithBackgroundColor(pressed);
    mainView_->setBackgroundColor(pressed);
}

void ZUNVMRTListTableViewCell::hideMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!maskLayer_) return;
    maskLayer_->removeFromSuperlayer();
    maskLayer_ = nullptr;
    setPerformanceWithBackgroundColor(css_->colorOfListOrCardBackground());
    mainView_->setBackgroundColor(css_->colorOfListOrCardBackground());
}

// The system's selection and highlight looks never show: hosts use the mask layer.
void ZUNVMRTListTableViewCell::setSelected(bool, bool) {}
void ZUNVMRTListTableViewCell::setHighlighted(bool, bool) {}

void ZUNVMRTListTableViewCell::doNothingAction() {}

NSInteger ZUNVMRTListTableViewCell::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(collectionViewCellDataSourceSingle_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNVMRTListTableViewCell::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                       NSIndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kVMRTListSkillCellIdentifier, indexPath);
    auto skillCell = std::dynamic_pointer_cast<ZUNVMRTSkillCollectionViewCell>(cell);
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (!skillCell || index >= collectionViewCellDataSourceSingle_.size()) return cell;
    skillCell->setData(collectionViewCellDataSourceSingle_[index], true);
    skillCell->setCornerRadiusType(0);
    std::weak_ptr<ZUNVMRTListTableViewCell> weak = self<ZUNVMRTListTableViewCell>();
    const NSInteger item = indexPath.item();
    skillCell->setClickSkillIconBlock(bindWeak(weak, &ZUNVMRTListTableViewCell::touchSkillAt, item));
    return cell;
}

void ZUNVMRTListTableViewCell::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    touchSkillAt(indexPath.item());
}

void ZUNVMRTListTableViewCell::touchSkillAt(NSInteger item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!didTouchSkillItem_ || item < 0 || static_cast<std::size_t>(item) >= collectionViewCellDataSourceSingle_.size())
        return;
    auto block = didTouchSkillItem_;
    block(collectionViewCellDataSourceSingle_[static_cast<std::size_t>(item)]);
}
