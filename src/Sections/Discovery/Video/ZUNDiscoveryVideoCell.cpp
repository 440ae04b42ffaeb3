#include "Sections/Discovery/Video/ZUNDiscoveryVideoCell.h"

#include <nlohmann/json.hpp>

#include "General/Additions/NSString+Duration.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Discovery/Video/CALayer+ZUNGradient.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDiscoveryVideoCell::ZUNDiscoveryVideoCell(CGRect frame) : ZUNDiscoveryCell(frame) {}

void ZUNDiscoveryVideoCell::initCommon() {
    ZUNDiscoveryCell::initCommon();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const auto& content = contentView();

    backgroundImageView_ = std::make_shared<UIImageView>(nullptr);
    backgroundImageView_->setClipsToBounds(true);
    content->addSubview(backgroundImageView_);
    ConstraintBuilder::make(backgroundImageView_, [this, &content](ConstraintMaker& make) {
        make.leading().trailing().equalTo(content);
        make.top().equalTo(content).offset(ZUNStyleSheet::scaledLength(16));
        make.height().equalTo(ViewAttribute::width(backgroundImageView_)).multipliedBy(198.0 / 320.0);
    });

    gradientView_ = std::make_shared<UIView>();
    gradientView_->setBackgroundColor(UIColor::clearColor());
    backgroundImageView_->addSubview(gradientView_);
    ConstraintBuilder::make(gradientView_, [this](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(backgroundImageView_);
        make.height().equalTo(ZUNStyleSheet::scaledLength(56));
    });
    gradientLayer_ = shadowAsInverse(false, gradientView_);
    gradientView_->layer()->addSublayer(gradientLayer_);

    iconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("play_video"));
    gradientView_->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [this](ConstraintMaker& make) {
        make.leading().equalTo(gradientView_).offset(ZUNStyleSheet::designLength(6));
        make.centerY().equalTo(gradientView_);
    });
    durationLabel_ = std::make_shared<UILabel>();
    durationLabel_->setTextColor(UIColor::whiteColor());
    durationLabel_->setFont(css->fontOfH6());
    gradientView_->addSubview(durationLabel_);
    ConstraintBuilder::make(durationLabel_, [this](ConstraintMaker& make) {
        make.trailing().equalTo(gradientView_).offset(-ZUNStyleSheet::designLength(8));
        make.centerY().equalTo(gradientView_);
    });

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfH3());
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [this, &content](ConstraintMaker& make) {
        make.leading().trailing().equalTo(content);
        make.top().equalTo(ViewAttribute::bottom(backgroundImageView_)).offset(ZUNStyleSheet::designLength(16));
    });

    viewCountView_ = std::make_shared<ZUNViewCountView>();
    viewCountView_->setStyle(1);
    content->addSubview(viewCountView_);
    tagImageView_ = std::make_shared<UIImageView>(nullptr);
    tagImageView_->setHidden(true);
    content->addSubview(tagImageView_);
    layoutCountAfterTitle();
    layoutTagAfterCount();
}

void ZUNDiscoveryVideoCell::layoutCountAfterTitle() {
    const auto& content = contentView();
    ConstraintBuilder::remake(viewCountView_, [this, &content](ConstraintMaker& make) {
        make.leading().equalTo(content);
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(ZUNStyleSheet::scaledLength(24));
    });
}

void ZUNDiscoveryVideoCell::layoutTagAfterCount() {
    ConstraintBuilder::remake(tagImageView_, [this](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(viewCountView_)).offset(ZUNStyleSheet::scaledLength(24));
        make.centerY().equalTo(viewCountView_);
    });
}

void ZUNDiscoveryVideoCell::layoutTagAfterTitle() {
    const auto& content = contentView();
    ConstraintBuilder::remake(tagImageView_, [this, &content](ConstraintMaker& make) {
        make.leading().equalTo(content);
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(ZUNStyleSheet::scaledLength(24));
    });
}

void ZUNDiscoveryVideoCell::updateInfo(const std::shared_ptr<NSObject>& info) {
    ZUNDiscoveryCell::updateInfo(info);
    const auto model = std::dynamic_pointer_cast<ZUNVideoModel>(info);
    if (!model || !backgroundImageView_) return;
    const auto url = model->thumbURL ? NSURL::URLWithString(*model->thumbURL) : std::nullopt;
    zun_setImageWithLightDefaultPlaceholderWithURL(backgroundImageView_, url, ZUNDefaultPlaceholderSizeMedium);
    titleLabel_->setText(model->name);
    durationLabel_->setText(getDuration(model->duration));

    const std::uint64_t before = viewCountView_->viewCount();
    viewCountView_->setViewCount(model->playCount);
    const std::uint64_t now = viewCountView_->viewCount();
    if (before == 0 && now > 0) {
        layoutCountAfterTitle();
        layoutTagAfterCount();
    } else if (before > 0 && now == 0) {
        ConstraintBuilder::uninstall(viewCountView_);
        layoutTagAfterTitle();
    }

    const char* tag = nullptr;
    if (model->label == "new")
        tag = "ic_tab_new";
    else if (model->label == "hot")
        tag = "ic_tab_hot";
    else if (model->label == "recommend")
        tag = "ic_tab_Recom";
    tagImageView_->setImage(tag ? UIImage::imageNamed(tag) : nullptr);
    tagImageView_->setHidden(tag == nullptr);
    layoutIfNeeded();
}

CGFloat ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(const ZUNVideoModel& model, CGFloat width) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    CGFloat height = width * 198 / 320 + ZUNStyleSheet::scaledLength(64);
    if (model.name && !model.name->empty()) {
        NSAttributeDictionary attributes;
        attributes.emplace(NSFontAttributeName, css->fontOfH3());
        height += zun_estimatedHeight(NSAttributedString(*model.name, attributes), width, 2);
    }
    if (model.hasExtraInfo()) height += ZUNStyleSheet::scaledLength(24) + css->fontOfH6()->pointSize() + 1;
    return height;
}

void ZUNDiscoveryVideoCell::setHighlighted(bool highlighted) {
    ZUNDiscoveryCell::setHighlighted(highlighted);
    addHightlightLayer(highlighted);
}

void ZUNDiscoveryVideoCell::setSelected(bool selected) {
    ZUNDiscoveryCell::setSelected(selected);
    addHightlightLayer(selected);
}

void ZUNDiscoveryVideoCell::addHightlightLayer(bool show) {
    if (!coverHighlightLayer_) {
        coverHighlightLayer_ = std::make_shared<CALayer>();
        coverHighlightLayer_->setHidden(true);
        contentView()->layer()->addSublayer(coverHighlightLayer_);
    }
    coverHighlightLayer_->setBackgroundColor(
        ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground()->CGColor());
    coverHighlightLayer_->setHidden(!show);
    if (backgroundImageView_) coverHighlightLayer_->setFrame(backgroundImageView_->frame());
}

void ZUNDiscoveryVideoCell::layoutSubviews() {
    if (titleLabel_) titleLabel_->setPreferredMaxLayoutWidth(bounds().size.width);
    ZUNDiscoveryCell::layoutSubviews();
    // After the pass, so the gradient covers the band as this pass sized it
    // (before it, a resized cell kept last pass's band size until the next).
    if (gradientLayer_) {
        gradientView_->layoutIfNeeded();
        gradientLayer_->setFrame(gradientView_->bounds());
    }
}
