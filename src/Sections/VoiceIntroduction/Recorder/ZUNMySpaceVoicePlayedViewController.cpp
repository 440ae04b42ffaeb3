#include "Sections/VoiceIntroduction/Recorder/ZUNMySpaceVoicePlayedViewController.h"

#include <algorithm>
#include <cmath>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNEasyHitButton.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {

ZUNMySpaceStyleSheet* listenersSheet() {
    return ZUNMySpaceStyleSheet::currentStyleSheet();
}

std::shared_ptr<ZUNUserInfoModel> currentProfile() {
    return ZUNUserInfoManager::manager()->userInfo();
}

}  // namespace

// Avatar cell.

ZUNMySpaceVoicePlayedAvatarCollectionViewCell::ZUNMySpaceVoicePlayedAvatarCollectionViewCell() {
    createComponents();
}

ZUNMySpaceVoicePlayedAvatarCollectionViewCell::ZUNMySpaceVoicePlayedAvatarCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

void ZUNMySpaceVoicePlayedAvatarCollectionViewCell::createComponents() {
    imageView_ = std::make_shared<UIImageView>();
    contentView()->addSubview(imageView_);
}

void ZUNMySpaceVoicePlayedAvatarCollectionViewCell::setAvatar(const std::optional<NSURL>& url) {
    const CGFloat side = listenersSheet()->voicePlayedAvatarSize();
    showsMoreIndicator_ = false;
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(imageView_, url, CGSizeMake(side, side), nullptr);
    UIView* content = contentView().get();
    ConstraintBuilder::remake(imageView_, [content](ConstraintMaker& make) { make.edges().equalTo(content); });
    imageView_->setClipsToBounds(true);
    imageView_->layer()->setCornerRadius(side / 2);
}

void ZUNMySpaceVoicePlayedAvatarCollectionViewCell::setMoreIndicator() {
    showsMoreIndicator_ = true;
    auto image = UIImage::imageNamed("ic_more_grey");
    imageView_->setImage(image);
    const CGSize size = image ? image->size() : CGSizeZero;
    UIView* content = contentView().get();
    ConstraintBuilder::remake(imageView_, [content, size](ConstraintMaker& make) {
        make.center().equalTo(content);
        make.size().equalTo(size);
    });
    imageView_->layer()->setCornerRadius(0);
}

// Listeners screen.

ZUNMySpaceVoicePlayedViewController::ZUNMySpaceVoicePlayedViewController() = default;

ZUNMySpaceVoicePlayedViewController::~ZUNMySpaceVoicePlayedViewController() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

void ZUNMySpaceVoicePlayedViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    setStop();
    loadData();
}

void ZUNMySpaceVoicePlayedViewController::createComponents() {
    const auto s = listenersSheet();
    auto root = view();
    UIView* rootView = root.get();

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    root->addSubview(titleLabel_);
    const CGFloat titleTop = topLayoutGuide()->length() + s->voiceEmptyLabelTopMargin();
    ConstraintBuilder::make(titleLabel_, [rootView, titleTop](ConstraintMaker& make) {
        make.leading().trailing().equalTo(rootView);
        make.top().equalTo(rootView).offset(titleTop);
    });

    const CGFloat side = s->voicePlayedAvatarSize();
    flowLayout_ = std::make_shared<UICollectionViewFlowLayout>();
    flowLayout_->setItemSize(CGSizeMake(side, side));
    flowLayout_->setMinimumLineSpacing(s->lengthOfVerticalSpacing1());
    flowLayout_->setMinimumInteritemSpacing(s->lengthOfHorizontalSpacing1());
    const CGFloat margin = s->voicePlayedCollectionViewLeftRightMargin();
    flowLayout_->setSectionInset(UIEdgeInsetsMake(0, margin, 0, margin));
    collectionView_ = std::make_shared<UICollectionView>(CGRectZero, flowLayout_);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->registerClass<ZUNMySpaceVoicePlayedAvatarCollectionViewCell>(
        ZUNMySpaceVoicePlayedAvatarCollectionViewCell::kReuseIdentifier);
    collectionView_->setDataSource(self<ZUNMySpaceVoicePlayedViewController>());
    collectionView_->setDelegate(self<ZUNMySpaceVoicePlayedViewController>());
    root->addSubview(collectionView_);
    UIView* title = titleLabel_.get();
    const CGFloat gridTop = s->voicePlayedCollectionViewTopMargin();
    const CGFloat gridHeight = side * 2 + s->lengthOfVerticalSpacing1() + 1;
    ConstraintBuilder::make(collectionView_, [rootView, title, gridTop, gridHeight](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(title)).offset(gridTop);
        make.leading().trailing().equalTo(rootView);
        make.height().equalTo(gridHeight);
    });

    durationLabel_ = std::make_shared<UILabel>();
    durationLabel_->setFont(s->fontOfH3());
    durationLabel_->setTextColor(s->colorOfDarkText());
    root->addSubview(durationLabel_);
    const CGFloat durationBottom =
        s->recordBuddyLabelBottomMargin() + s->recordButtonSize() + s->recordButtonBottomMargin();
    ConstraintBuilder::make(durationLabel_, [rootView, durationBottom](ConstraintMaker& make) {
        make.centerX().equalTo(rootView);
        make.bottom().equalTo(rootView).offset(-durationBottom);
    });

    retryButton_ = std::make_shared<ZUNEasyHitButton>(CGRectZero);
    retryButton_->setTitle("重录", UIControlStateNormal);
    retryButton_->titleLabel()->setFont(s->fontOfH3());
    applyPlainStyleWithTintColor(*retryButton_, *s->colorOfBlueTint());
    std::weak_ptr<ZUNMySpaceVoicePlayedViewController> weak = self<ZUNMySpaceVoicePlayedViewController>();
    retryButton_->addTarget(nullptr, bindWeak(weak, &ZUNMySpaceVoicePlayedViewController::retryButtonTouched),
                            UIControlEventTouchUpInside);
    root->addSubview(retryButton_);
    const CGFloat retryBottom = s->retryButtonBottomMargin();
    ConstraintBuilder::make(retryButton_, [rootView, retryBottom](ConstraintMaker& make) {
        make.centerX().equalTo(rootView);
        make.bottom().equalTo(rootView).offset(-retryBottom);
    });

    playButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    playButton_->addTarget(nullptr, bindWeak(weak, &ZUNMySpaceVoicePlayedViewController::playOrStopButtonTouched),
                           UIControlEventTouchUpInside);
    root->addSubview(playButton_);
    const CGFloat doneSide = s->doneButtonSize();
    const CGFloat playBottom = s->doneButtonBottomMargin();
    ConstraintBuilder::make(playButton_, [rootView, doneSide, playBottom](ConstraintMaker& make) {
        make.centerX().equalTo(rootView);
        make.bottom().equalTo(rootView).offset(-playBottom);
        make.size().equalTo(CGSizeMake(doneSide, doneSide));
    });

    activityIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    root->addSubview(activityIndicatorView_);
    UIView* play = playButton_.get();
    ConstraintBuilder::make(activityIndicatorView_, [play](ConstraintMaker& make) { make.edges().equalTo(play); });
    activityIndicatorView_->stopAnimating();

    loadingView_ = ZUNLoadingView::initWithFrame(UIScreen::mainScreen()->bounds(), root,
                                                 self<ZUNMySpaceVoicePlayedViewController>());
    loadingView_->setHidden(true);
}

void ZUNMySpaceVoicePlayedViewController::viewWillLayoutSubviews() {
    ZUNUIViewController::viewWillLayoutSubviews();
    if (!titleLabel_) return;
    const CGFloat titleTop = topLayoutGuide()->length() + listenersSheet()->voiceEmptyLabelTopMargin();
    UIView* rootView = view().get();
    ConstraintBuilder::update(
        titleLabel_, [rootView, titleTop](ConstraintMaker& make) { make.top().equalTo(rootView).offset(titleTop); });
}

void ZUNMySpaceVoicePlayedViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = currentProfile();
    if (!me || !me->userId || me->userId->empty()) {
        return;
    }
    loadingView_->setHidden(false);
    loadingView_->show();
    std::weak_ptr<ZUNMySpaceVoicePlayedViewController> weak = self<ZUNMySpaceVoicePlayedViewController>();
    ZUNHTTPInterfaceManager::manager()->usersHavePlayedVoiceOfRange(
        NSRange{0, static_cast<NSUInteger>(kRequestedListeners)},
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weak.lock();
            if (!screen) return;
            const Json count = (*response)["count"];
            const bool countValid = count.is_number();
            if (countValid) screen->totalCount_ = JsonNumber::integerValue(count);
            auto users = JSONAdapter::modelsOfClass<ZUNUserInfoModel>((*response)["records"]);
            if (users) {
                screen->users_ = std::move(*users);
            } else {
                screen->users_.clear();
            }
            if (countValid && users) {
                screen->loadingView_->hide();
                screen->reloadData();
            } else {
                screen->loadingView_->failed();
            }
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (auto screen = weak.lock()) screen->loadingView_->failed();
        });
}

void ZUNMySpaceVoicePlayedViewController::reloadData() {
    const auto s = listenersSheet();
    if (totalCount_ < 1) {
        setEmpty();
    } else {
        auto title = std::make_shared<NSMutableAttributedString>();
        const NSAttributeDictionary plain{{NSFontAttributeName, s->fontOfH3()},
                                          {NSForegroundColorAttributeName, s->colorOfDarkText()}};
        const NSAttributeDictionary number{{NSFontAttributeName, s->fontOfH0()},
                                           {NSForegroundColorAttributeName, s->colorOfBlueTint()}};
        title->appendAttributedString(NSAttributedString("已有 ", plain));
        title->appendAttributedString(NSAttributedString(std::to_string(totalCount_), number));
        title->appendAttributedString(NSAttributedString(" 人听到你的声音", plain));
        titleLabel_->setAttributedText(title);
    }
    if (!users_.empty()) {
        const auto n = static_cast<CGFloat>(std::min<long>(static_cast<long>(users_.size()), kAvatarsInARow));
        const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
        const CGFloat item = flowLayout_->itemSize().width;
        const CGFloat spacing = flowLayout_->minimumInteritemSpacing();
        const CGFloat inset = std::floor(width - (n * item + (n - 1) * spacing)) * 0.5;
        flowLayout_->setSectionInset(UIEdgeInsetsMake(0, inset, 0, inset));
    }
    collectionView_->reloadData();
}

void ZUNMySpaceVoicePlayedViewController::setEmpty() {
    const auto s = listenersSheet();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat height = screen.size.height - s->recordBuddyLabelBottomMargin() - s->recordButtonSize() -
                           s->recordButtonBottomMargin() - s->fontOfH3()->lineHeight() - 3;
    loadingView_->setFrame(CGRectMake(0, 0, screen.size.width, height));
    loadingView_->setHidden(false);
    loadingView_->emptyWithTitle(std::string("还没有人听到你的声音哦"), std::nullopt);
}

void ZUNMySpaceVoicePlayedViewController::setDuration(double seconds) {
    const long long whole = std::isfinite(seconds) ? static_cast<long long>(std::trunc(seconds)) : 0;
    durationLabel_->setText(std::to_string(whole) + "''");
}

void ZUNMySpaceVoicePlayedViewController::setStop() {
    playButton_->setImage(UIImage::imageNamed("btn_record_play_normal"), UIControlStateNormal);
    playButton_->setImage(UIImage::imageNamed("btn_record_play_pressed"), UIControlStateHighlighted);
    const auto me = currentProfile();
    setDuration(me ? me->audioDuration : 0);
    activityIndicatorView_->stopAnimating();
}

void ZUNMySpaceVoicePlayedViewController::setPlaying() {
    playButton_->setImage(UIImage::imageNamed("btn_record_stop_normal"), UIControlStateNormal);
    playButton_->setImage(UIImage::imageNamed("btn_record_stop_pressed"), UIControlStateHighlighted);
}

void ZUNMySpaceVoicePlayedViewController::playOrStopButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto voice = ZUNVoiceManager::manager();
    if (voice->isPlaying()) {
        voice->endPlaying(nullptr);
        return;
    }
    const auto me = currentProfile();
    if (!me || !me->audioURL) {
        return;
    }
    std::weak_ptr<ZUNMySpaceVoicePlayedViewController> weak = self<ZUNMySpaceVoicePlayedViewController>();
    const bool started =
        voice->playVoiceURL(me->audioURL, [weak](long state, const NSErrorPtr& error, double elapsed, double duration) {
            if (auto screen = weak.lock()) screen->voicePlaying(state, elapsed, duration, error);
        });
    if (started) {
        setPlaying();
    }
}

void ZUNMySpaceVoicePlayedViewController::voicePlaying(long state, double currentTime, double,
                                                       const NSErrorPtr& error) {
    switch (state) {
        case 0: {
            const auto me = currentProfile();
            setDuration(me ? me->audioDuration : 0);
            fadeAnimateViewVisibility(playButton_, false);
            activityIndicatorView_->startAnimating();
            break;
        }
        case 1:
            setDuration(currentTime);
            fadeAnimateViewVisibility(playButton_, true);
            activityIndicatorView_->stopAnimating();
            break;
        case 2:
        case 3:
            setStop();
            break;
        default:
            if (error) setStop();
            break;
    }
}

void ZUNMySpaceVoicePlayedViewController::fadeAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible) {
    UIView::animateWithDuration(
        0.35, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState,
        [view, visible] { view->setAlpha(visible ? 1 : 0); }, nullptr);
}

void ZUNMySpaceVoicePlayedViewController::retryButtonTouched() {
    std::weak_ptr<ZUNMySpaceVoicePlayedViewController> weak = self<ZUNMySpaceVoicePlayedViewController>();
    showConfirmMessage("旧的录音将被覆盖，确定重录？", "重录", [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        ZUNVoiceManager::manager()->endPlaying(nullptr);
        if (auto retry = screen->retryBlock_) retry();
    });
}

void ZUNMySpaceVoicePlayedViewController::showConfirmMessage(const std::string& message, const std::string& acceptTitle,
                                                             std::function<void()> acceptBlock) {
    auto sheetView = std::make_shared<ZUNActionSheet>(message);
    sheetView->addButtonWithStyle(2, acceptTitle, std::move(acceptBlock));
    sheetView->addButtonWithStyle(1, "取消", nullptr);
    sheetView->showInContainer(self<ZUNMySpaceVoicePlayedViewController>());
    confirmSheet_ = sheetView;
}

bool ZUNMySpaceVoicePlayedViewController::itemShowsMoreIndicator(NSInteger item) const {
    const auto count = static_cast<NSInteger>(users_.size());
    if (item >= count) return true;
    return item == kRequestedListeners - 1 && totalCount_ != kRequestedListeners;
}

NSInteger ZUNMySpaceVoicePlayedViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    const auto count = static_cast<NSInteger>(users_.size());
    if (count < kRequestedListeners) return count;
    return totalCount_ > kRequestedListeners - 1 ? kRequestedListeners : count;
}

std::shared_ptr<UICollectionViewCell> ZUNMySpaceVoicePlayedViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNMySpaceVoicePlayedAvatarCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(
            ZUNMySpaceVoicePlayedAvatarCollectionViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    const NSInteger item = indexPath.item();
    if (itemShowsMoreIndicator(item)) {
        cell->setMoreIndicator();
    } else {
        cell->setAvatar(users_[static_cast<size_t>(item)]->avatarURL());
    }
    return cell;
}

void ZUNMySpaceVoicePlayedViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    const bool avatar = !itemShowsMoreIndicator(indexPath.item());
    FlurryWrapper::logMyVoiceAvatarTouchedWithUser(avatar);
    GaugewellWrapper::logMyVoiceAvatarTouchedWithUser(avatar);
}

void ZUNMySpaceVoicePlayedViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}
