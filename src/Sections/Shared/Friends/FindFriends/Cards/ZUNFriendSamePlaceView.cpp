#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSamePlaceView.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::shared_ptr<UIView> samePlaceCircle(CGSize size) {
    auto circle = std::make_shared<UIView>();
    circle->layer()->setCornerRadius(size.width / 2);
    circle->setBackgroundColor(colorWithHexString("#FF4C48")->colorWithAlphaComponent(0.1));
    return circle;
}

}  // namespace

ZUNFriendSamePlaceView::ZUNFriendSamePlaceView(const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : ZUNFriendCorrelationBodyView(model) {
    setupSubviews();
}

std::shared_ptr<ZUNFriendSamePlaceView> ZUNFriendSamePlaceView::initWithInfo(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    return std::make_shared<ZUNFriendSamePlaceView>(model);
}

void ZUNFriendSamePlaceView::setupSubviews() {
    const auto& css = *this->css();
    const CGSize outside = css.outsideViewSize();
    const CGSize middle = css.midlesideViewSize();
    const CGSize inside = css.insideViewSize();
    outsideBackgroundView_ = samePlaceCircle(outside);
    addSubview(outsideBackgroundView_);
    ConstraintBuilder::make(outsideBackgroundView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(this).offset(ZUNStyleSheet::scaledLength(23));
        make.size().equalTo(outside);
    });
    middlesideBackgroundView_ = samePlaceCircle(middle);
    outsideBackgroundView_->addSubview(middlesideBackgroundView_);
    ConstraintBuilder::make(middlesideBackgroundView_, [&](ConstraintMaker& make) {
        make.center().equalTo(outsideBackgroundView_);
        make.size().equalTo(middle);
    });
    insideBackgroundView_ = samePlaceCircle(inside);
    middlesideBackgroundView_->addSubview(insideBackgroundView_);
    ConstraintBuilder::make(insideBackgroundView_, [&](ConstraintMaker& make) {
        make.center().equalTo(middlesideBackgroundView_);
        make.size().equalTo(inside);
    });

    coordinateImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_coordinate"));
    outsideBackgroundView_->addSubview(coordinateImageView_);
    placePinOnRingOfWidth(middle.width);

    avatarImageView_ = std::make_shared<UIImageView>();
    const CGSize avatar = css.avatarInsideSize();
    avatarImageView_->layer()->setCornerRadius(avatar.width / 2);
    avatarImageView_->setClipsToBounds(true);
    avatarImageView_->layer()->setBorderWidth(ZUNStyleSheet::scaledLength(4));
    avatarImageView_->layer()->setBorderColor(css.colorOfLighterText()->CGColor());
    insideBackgroundView_->addSubview(avatarImageView_);
    ConstraintBuilder::make(avatarImageView_, [&](ConstraintMaker& make) {
        make.center().equalTo(insideBackgroundView_);
        make.size().equalTo(avatar);
    });

    descLabel_ = std::make_shared<UILabel>();
    descLabel_->setTextColor(UIColor::blackColor());
    descLabel_->setFont(css.fontOfH6());
    addSubview(descLabel_);
    ConstraintBuilder::make(descLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(outsideBackgroundView_)).offset(css.descToOutsideView());
    });
    distanceLabel_ = std::make_shared<UILabel>();
    distanceLabel_->setTextColor(UIColor::blackColor());
    distanceLabel_->setFont(css.fontOfH6());
    addSubview(distanceLabel_);
    ConstraintBuilder::make(distanceLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(descLabel_)).offset(ZUNStyleSheet::scaledLength(10));
    });
    updateDistanceAndAvatar();
}

void ZUNFriendSamePlaceView::placePinOnRingOfWidth(CGFloat width) {
    const CGSize pin = css()->coordinateSize();
    pinRingRadius_ = width / 2 - 2;
    const CGFloat k = pinRingRadius_ * std::sqrt(2.0) / 2;
    ConstraintBuilder::remake(coordinateImageView_, [&](ConstraintMaker& make) {
        make.size().equalTo(pin);
        make.centerX().equalTo(middlesideBackgroundView_).offset(k);
        make.centerY().equalTo(middlesideBackgroundView_).offset(-k);
    });
}

void ZUNFriendSamePlaceView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendCorrelationBodyView::updateInfo(model);
    setModel(model);
    updateDistanceAndAvatar();
}

void ZUNFriendSamePlaceView::updateDistanceAndAvatar() {
    ZUN_ASSERT_MAIN_THREAD();
    auto card = model();
    const Json location = card ? card->location : Json();
    if (location.is_object() && !location.empty()) {
        const auto desc = location.find("desc");
        if (desc != location.end() && desc->is_string() && !desc->get<std::string>().empty())
            descLabel_->setText(desc->get<std::string>());
        const auto distance = location.find("distance");
        if (distance != location.end() && (distance->is_number() || distance->is_boolean()))
            setDistance(JsonNumber::integerValue(*distance));
    }
    auto me = ZUNUserInfoManager::manager()->userInfo();
    zun_setImageWithDarkDefaultPlaceholderWithURL(avatarImageView_, me ? me->avatarURL() : std::nullopt,
                                                  ZUNDefaultPlaceholderSizeTiny);
}

std::string ZUNFriendSamePlaceView::distanceFigure(long metres) {
    if (metres < 1000) return std::to_string(metres) + "m";
    char text[32];
    std::snprintf(text, sizeof text, "%0.0fkm", std::ceil(static_cast<double>(metres) / 1000.0));
    return text;
}

void ZUNFriendSamePlaceView::setDistance(long metres) {
    ZUN_ASSERT_MAIN_THREAD();
    if (metres > 0) {
        const auto& css = *this->css();
        const std::string prefix = "相隔";
        const std::string figure = distanceFigure(metres);
        auto text = std::make_shared<NSMutableAttributedString>(NSAttributedString(
            prefix + figure + "内",
            {{NSFontAttributeName, css.fontOfH6()}, {NSForegroundColorAttributeName, UIColor::blackColor()}}));
        const NSRange range{utf16Length(prefix), utf16Length(figure)};
        text->addAttribute(NSFontAttributeName, css.fontOfH2(), range);
        text->addAttribute(NSForegroundColorAttributeName, css.colorOfRedTint(), range);
        distanceLabel_->setAttributedText(text);
    }
    updateCoordinateImageViewPositon(metres);
}

void ZUNFriendSamePlaceView::updateCoordinateImageViewPositon(long metres) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = *this->css();
    // The ring by distance; the gaps between the bands (9999 < d < 10000) do
    // not occur for whole metres.
    CGSize ring = css.outsideViewSize();
    if (metres <= 9999)
        ring = css.insideViewSize();
    else if (metres <= 49999)
        ring = css.midlesideViewSize();
    placePinOnRingOfWidth(ring.width);
}
