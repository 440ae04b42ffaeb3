/*
 * Lays out a header with a background image, a round avatar, a small medal on the avatar's corner
 * and a line of text. The constructor stores the type and has setup() create the views shared by
 * both types; setup() ends with updateForType(), which applies what differs between them. Later
 * calls to setAvatarURL() and setTitle() fill in the content, and the type decides whether the URL
 * is loaded.
 */
#include "Sections/MySpace/Verification/ZUNPersonAuthenticationHeadView.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNPersonAuthenticationHeadView::ZUNPersonAuthenticationHeadView(long type)
    : type_(type), css_(ZUNPersonAuthenticationStyleSheet::currentStyleSheet()) {
    // setup() reads both type_ and css_, so it can run only after the initialisers above.
    setup();
}

ZUNPersonAuthenticationHeadView::~ZUNPersonAuthenticationHeadView() = default;

void ZUNPersonAuthenticationHeadView::setup() {
    setBackgroundColor(css_->colorOfBlueTint());
    UIView* head = this;

    // Added first so that it lies behind the avatar, the medal and the text.
    backgroundImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("bg_certification"));
    addSubview(backgroundImageView_);
    ConstraintBuilder::make(backgroundImageView_, [head](ConstraintMaker& make) { make.edges().equalTo(head); });

    const CGSize avatarSize = css_->avatarSize();
    const CGFloat border = css_->bordthWidth();
    avatarImageView_ = std::make_shared<UIImageView>();
    avatarImageView_->layer()->setMasksToBounds(true);
    // Half the width gives a circle as long as avatarSize is square: a width of 80 would need a
    // radius of 40. The border colour is left to updateForType().
    avatarImageView_->layer()->setCornerRadius(avatarSize.width / 2);
    avatarImageView_->layer()->setBorderWidth(border);
    addSubview(avatarImageView_);
    const CGFloat toCenter = css_->avatarOffsetToCenterY();
    ConstraintBuilder::make(avatarImageView_, [head, avatarSize, toCenter](ConstraintMaker& make) {
        make.centerX().equalTo(ViewAttribute::centerX(head));
        // Vertical positions grow downwards, so the negative offset lifts the avatar above the
        // centre for a positive style value.
        make.centerY().equalTo(ViewAttribute::centerY(head)).offset(-toCenter);
        make.size().equalTo(avatarSize);
    });
    UIView* avatar = avatarImageView_.get();

    const CGSize medalSize = css_->medalSize();
    medalImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icn_badge_real"));
    medalImageView_->layer()->setMasksToBounds(true);
    medalImageView_->layer()->setBorderWidth(border);
    medalImageView_->layer()->setCornerRadius(medalSize.width / 2);
    medalImageView_->layer()->setBorderColor(css_->colorOfBorderForAuthentication()->CGColor());
    addSubview(medalImageView_);
    const CGFloat medalOffset = css_->medalToAvatarOffset();
    ConstraintBuilder::make(medalImageView_, [avatar, medalSize, medalOffset](ConstraintMaker& make) {
        make.size().equalTo(medalSize);
        // Negative offsets on both edges pull the medal up and inwards from the avatar's bottom
        // trailing corner.
        make.bottom().equalTo(ViewAttribute::bottom(avatar)).offset(-medalOffset);
        make.trailing().equalTo(ViewAttribute::trailing(avatar)).offset(-medalOffset);
    });

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css_->fontOfH3());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setTextColor(css_->colorOfLighterText());
    addSubview(titleLabel_);
    const CGFloat toBottom = css_->titleToBottomViewOffset();
    ConstraintBuilder::make(titleLabel_, [head, toBottom](ConstraintMaker& make) {
        make.leading().trailing().equalTo(head);
        make.bottom().equalTo(ViewAttribute::bottom(head)).offset(-toBottom);
    });

    // Must stay last, as it works on the avatar, the medal and the label made above.
    updateForType();
}

// A type other than the two constants matches neither branch and keeps what setup() made: no
// avatar image, with medal and label visible.
void ZUNPersonAuthenticationHeadView::updateForType() {
    if (type_ == kTypeOwn) {
        avatarImageView_->layer()->setBorderColor(css_->colorOfBorderForApply()->CGColor());
        avatarImageView_->setImage(UIImage::imageNamed("icn_badge_real_l"));
        medalImageView_->setHidden(true);
        titleLabel_->setHidden(true);
    } else if (type_ == kTypeOther) {
        avatarImageView_->layer()->setBorderColor(css_->colorOfBorderForAuthentication()->CGColor());
        medalImageView_->setHidden(false);
        titleLabel_->setHidden(false);
    }
}

void ZUNPersonAuthenticationHeadView::setAvatarURL(const std::optional<NSURL>& url) {
    ZUN_ASSERT_MAIN_THREAD();
    avatarURL_ = url;
    // On one's own page the URL is only stored; loading it would replace the badge image that
    // updateForType() put into the avatar view.
    if (type_ == kTypeOther) {
        zun_setImageWithDarkDefaultPlaceholderWithURL(avatarImageView_, url, ZUNDefaultPlaceholderSizeMedium);
    }
}

void ZUNPersonAuthenticationHeadView::setTitle(const std::optional<std::string>& title) {
    ZUN_ASSERT_MAIN_THREAD();
    // Unhides the label whatever the title is, so passing no title clears the text but does not
    // hide the line again.
    titleLabel_->setHidden(false);
    titleLabel_->setText(title);
}
