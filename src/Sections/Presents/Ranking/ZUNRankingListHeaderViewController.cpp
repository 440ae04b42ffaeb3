#include "Sections/Presents/Ranking/ZUNRankingListHeaderViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/StyleSheets/Areas/ZUNRankingListStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Presents/Ranking/ZUNFlowLabelLayouter.h"
#include "Sections/Presents/Ranking/ZUNRankingRemoteValues.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNRankingListStyleSheet* sheet() {
    return ZUNRankingListStyleSheet::currentStyleSheet();
}

CGFloat screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The leading offset of the own avatar: its centre on the line of the row
// avatars' centres.
CGFloat roleAvatarLeading() {
    const auto& s = sheet();
    return s->lengthOfGlobalLeftRightMargin() + s->innerMargin() + s->rankLabelWidth() + s->headerImageViewSize() / 2 -
           s->selfRoleHeaderImageViewSize() / 2;
}

}  // namespace

ZUNRankingListHeaderViewController::ZUNRankingListHeaderViewController() = default;

void ZUNRankingListHeaderViewController::setData(Json data, Json css, std::optional<std::string> gameCode) {
    ZUN_ASSERT_MAIN_THREAD();
    data_ = std::move(data);
    css_ = std::move(css);
    gameCode_ = std::move(gameCode);
    setupUI();
}

void ZUNRankingListHeaderViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    setupUI();
}

void ZUNRankingListHeaderViewController::createComponents() {
    const auto& s = sheet();
    std::weak_ptr<ZUNRankingListHeaderViewController> weak = self<ZUNRankingListHeaderViewController>();

    button_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyHollowStyle(*button_);
    button_->setContentCompressionResistancePriority(751, UILayoutConstraintAxisHorizontal);
    button_->addTarget(nullptr, bindWeak(weak, &ZUNRankingListHeaderViewController::touchButton),
                       UIControlEventTouchUpInside);
    button_->setContentEdgeInsets(s->selfNoRoleButtonContentInsets());
    button_->titleLabel()->setFont(s->fontOfBoldH5());
    zun_addTransitionToNormalStateBehavior(button_);

    infoLabel_ = std::make_shared<UILabel>();
    infoLabel_->setFont(s->fontOfH6());
    infoLabel_->setNumberOfLines(0);
    infoLabel_->setTextColor(s->colorOfDarkText());

    attributesView_ = std::make_shared<UIView>();
    headerImageView_ = std::make_shared<UIImageView>();
    headerImageView_->layer()->setCornerRadius(s->selfRoleHeaderImageViewSize() / 2);
    headerImageView_->setClipsToBounds(true);

    backgroundButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyBackgroundColor(*backgroundButton_, s->colorOfListOrCardBackground(), nullptr,
                         s->colorOfHighlightedMaskOnLightBackground());
    zun_addTransitionToNormalStateBehavior(backgroundButton_);
    backgroundButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto header = weak.lock();
            if (!header) return;
            const Json entry = ZUNRankingValue(header->data_, "entry");
            ZUNEntryHandler::handler()->processEntry(entry, header);
        },
        UIControlEventTouchUpInside);

    containerView_ = std::make_shared<UIView>();
    containerView_->addSubview(infoLabel_);
    containerView_->addSubview(button_);
    const auto& root = view();
    root->addSubview(containerView_);
    root->addSubview(attributesView_);
    root->addSubview(headerImageView_);
    root->addSubview(backgroundButton_);
    UIView* box = root.get();
    ConstraintBuilder::make(backgroundButton_, [box](ConstraintMaker& make) { make.edges().equalTo(box); });
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    backgroundButton_->layer()->setZPosition(-1);
    CATransaction::commit();

    bottomLineLayer_ = std::make_shared<CALayer>();
    bottomLineLayer_->setBackgroundColor(s->colorOfSeperatorOnLightBackground()->CGColor());
    root->layer()->addSublayer(bottomLineLayer_);

    preferredHeight_ = 0;
    root->setHidden(true);
    root->setClipsToBounds(true);
}

void ZUNRankingListHeaderViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!bottomLineLayer_) return;  // a layout pass while the view loads
    const CGRect bounds = view()->bounds();
    const CGFloat line = sheet()->lengthOf1px();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    bottomLineLayer_->setFrame(CGRectMake(0, bounds.size.height - line, bounds.size.width, line));
    CATransaction::commit();
}

void ZUNRankingListHeaderViewController::hide() {
    if (isViewLoaded()) view()->setHidden(true);
    preferredHeight_ = 0;
}

void ZUNRankingListHeaderViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || data_.is_null() || css_.is_null() || !gameCode_ || gameCode_->empty()) {
        hide();
        return;
    }
    if (zun_isValidStringAsRemoteData(ZUNRankingValue(data_, "no_rank_text"))) {
        if (ZUNLoginManager::manager()->hasLogin())
            setupUIForOpenGame();
        else
            setupUIForLogin();
    } else {
        setupUIForRole();
    }
    view()->setHidden(false);
}

void ZUNRankingListHeaderViewController::setupUIForLogin() {
    std::weak_ptr<ZUNRankingListHeaderViewController> weak = self<ZUNRankingListHeaderViewController>();
    setupInfoUIWithText("赶快登录，说不定你的排名能惊呆小伙伴们", "登录", [weak](const std::shared_ptr<UIButton>&) {
        auto header = weak.lock();
        if (!header) return;
        ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
            header,
            [weak](const auto&...) {
                auto strong = weak.lock();
                if (strong && strong->loginBlock_) {
                    auto block = strong->loginBlock_;
                    block();
                }
            },
            nullptr);
    });
}

void ZUNRankingListHeaderViewController::setupUIForOpenGame() {
    const std::string text = ZUNRankingValue(data_, "no_rank_text").get<std::string>();
    auto game = ZUNCurrentPlayerManager::manager()->currentGame();
    if (game && game->code == gameCode_ && game->roles.empty()) {
        std::weak_ptr<ZUNRankingListHeaderViewController> weak = self<ZUNRankingListHeaderViewController>();
        setupInfoUIWithText(text, "去玩玩", [weak, game](const std::shared_ptr<UIButton>&) {
            auto header = weak.lock();
            if (!header) return;
            gotoGamePageWithGameId(*header, game->identifier, true);
        });
    } else {
        setupInfoUIWithText(text, "", nullptr);
    }
}

void ZUNRankingListHeaderViewController::setupInfoUIWithText(
    const std::string& text, const std::string& buttonText,
    std::function<void(const std::shared_ptr<UIButton>&)> operation) {
    containerView_->setHidden(false);
    headerImageView_->setHidden(true);
    attributesView_->setHidden(true);
    infoLabel_->setText(text);
    button_->setTitle(buttonText, UIControlStateNormal);
    button_->setHidden(buttonText.empty());
    buttonBlock_ = std::move(operation);
    setBackgroundButtonEnabled(false);
    updateViewConstraintsForTextInfo();

    const auto& s = sheet();
    const CGFloat W = screenWidth();
    const CGFloat width =
        W - 2 * s->lengthOfGlobalLeftRightMargin() - std::round(W * 120 / 720) - s->selfNoRoleInnerMargin();
    const CGRect box = boundingRectWithSize(text, CGSizeMake(width, 0),
                                            NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading,
                                            {{NSFontAttributeName, infoLabel_->font()}});
    preferredHeight_ =
        std::max<double>(s->selfNoRoleHeaderHeight(), box.size.height + 2 * s->selfNoRoleTopBottomMargin());
}

void ZUNRankingListHeaderViewController::updateViewConstraintsForTextInfo() {
    ConstraintBuilder::uninstall(headerImageView_);
    ConstraintBuilder::uninstall(attributesView_);
    const auto& s = sheet();
    UIView* root = view().get();
    const CGFloat M = s->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::remake(containerView_, [root, M](ConstraintMaker& make) {
        make.center().equalTo(root);
        make.leading().greaterThanOrEqualTo(ViewAttribute::leading(root)).offset(M);
    });
    UIView* box = containerView_.get();
    if (!button_->isHidden()) {
        UIView* label = infoLabel_.get();
        const CGFloat inner = s->selfNoRoleInnerMargin();
        ConstraintBuilder::remake(infoLabel_,
                                  [box](ConstraintMaker& make) { make.leading().top().bottom().equalTo(box); });
        ConstraintBuilder::remake(button_, [box, label, inner](ConstraintMaker& make) {
            make.trailing().equalTo(box);
            make.centerY().equalTo(box);
            make.leading().equalTo(ViewAttribute::trailing(label)).offset(inner);
        });
    } else {
        ConstraintBuilder::uninstall(button_);
        ConstraintBuilder::remake(infoLabel_, [box](ConstraintMaker& make) { make.edges().equalTo(box); });
    }
}

void ZUNRankingListHeaderViewController::setupUIForRole() {
    const Json attributes = ZUNRankingValue(data_, "attributes");
    ZUNFlowLabelLayouter layouter(css_);
    layouter.layoutView(attributesView_, attributes);
    const Json icon = ZUNRankingValue(data_, "icon");
    zun_setImageWithLightDefaultPlaceholderWithURL(
        headerImageView_, icon.is_string() ? NSURL::URLWithString(icon.get<std::string>()) : std::nullopt,
        ZUNDefaultPlaceholderSizeMedium);
    containerView_->setHidden(true);
    headerImageView_->setHidden(false);
    attributesView_->setHidden(false);
    setBackgroundButtonEnabled(data_.is_object() && data_.contains("entry"));
    updateViewConstraintsForRole();

    const auto& s = sheet();
    const CGFloat side = s->selfRoleHeaderImageViewSize();
    const double width =
        screenWidth() - roleAvatarLeading() - s->selfRoleInnerMargin() - s->lengthOfGlobalLeftRightMargin() / 2 - side;
    preferredHeight_ =
        std::max<double>(side, layouter.estimateHeightWithData(attributes, width)) + 2 * s->selfRoleTopBottomMargin();
}

void ZUNRankingListHeaderViewController::updateViewConstraintsForRole() {
    ConstraintBuilder::uninstall(containerView_);
    const auto& s = sheet();
    UIView* root = view().get();
    const CGFloat side = s->selfRoleHeaderImageViewSize();
    const CGFloat leading = roleAvatarLeading();
    const CGFloat top = s->selfRoleTopBottomMargin();
    ConstraintBuilder::remake(headerImageView_, [root, side, leading, top](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(side, side));
        make.leading().equalTo(ViewAttribute::leading(root)).offset(leading);
        make.top().equalTo(ViewAttribute::top(root)).offset(top);
    });
    UIView* avatar = headerImageView_.get();
    const CGFloat inner = s->selfRoleInnerMargin();
    const CGFloat halfMargin = s->lengthOfGlobalLeftRightMargin() / 2;
    ConstraintBuilder::remake(attributesView_, [root, avatar, inner, halfMargin](ConstraintMaker& make) {
        make.centerY().equalTo(ViewAttribute::centerY(avatar)).priorityHigh();
        make.top().greaterThanOrEqualTo(ViewAttribute::top(avatar));
        make.leading().equalTo(ViewAttribute::trailing(avatar)).offset(inner);
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(root)).offset(-halfMargin);
    });
}

void ZUNRankingListHeaderViewController::setBackgroundButtonEnabled(bool enabled) {
    backgroundButton_->setEnabled(enabled);
    backgroundButton_->setHidden(!enabled);
}

void ZUNRankingListHeaderViewController::touchButton() {
    if (buttonBlock_) {
        auto block = buttonBlock_;
        block(button_);
    }
}
