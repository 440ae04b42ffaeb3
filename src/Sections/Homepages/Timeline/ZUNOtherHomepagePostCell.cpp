#include "Sections/Homepages/Timeline/ZUNOtherHomepagePostCell.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Emoji/Parser/NSString+ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

constexpr const char* kPostCellNameColor = "#5592df";

CGFloat postCellScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// n design units of a screen this wide, not rounded.
CGFloat postCellUnits(CGFloat n, CGFloat screenWidth) {
    return screenWidth * n / 720.0;
}

// n design units, not rounded.
CGFloat postCellUnits(CGFloat n) {
    return postCellUnits(n, postCellScreenWidth());
}

Json postCellIndexPathValue(const NSIndexPath& indexPath) {
    return Json::array({indexPath.section, indexPath.row});
}

// Opens a dictionary of one or two members whose first is the index path and
// writes that member.
void writePostCellIndexPathKey(ZUNTextLayoutKeyWriter& writer, std::size_t members, const NSIndexPath& indexPath) {
    writer.beginObject(members);
    writer.memberName(ZUNOtherHomepagePostCellIndexPathKey);
    writer.beginArray(2);
    writer.integer(indexPath.section);
    writer.integer(indexPath.row);
}

// The name's colour, made once (a reused card sets it at every reuse).
const std::shared_ptr<UIColor>& postCellNameColor() {
    static const std::shared_ptr<UIColor> color = colorWithHexString(kPostCellNameColor);
    return color;
}

// The content's user info, {index path key: [section, row]}, written into
// the look-up key without being built for every look-up.
class PostCellContentUserInfo final : public ZUNTextLayoutUserInfo {
public:
    explicit PostCellContentUserInfo(const NSIndexPath& indexPath) : indexPath_(indexPath) {}
    bool isUsable() const override { return true; }
    void writeKey(ZUNTextLayoutKeyWriter& writer) const override { writePostCellIndexPathKey(writer, 1, indexPath_); }
    Json userInfo() const override {
        return Json{{ZUNOtherHomepagePostCellIndexPathKey, postCellIndexPathValue(indexPath_)}};
    }

private:
    const NSIndexPath& indexPath_;
};

// The quoted text's, {name key: name, index path key: [section, row]}; a
// dictionary holds its members in the order of their names.
static_assert(std::string_view(ZUNOtherHomepagePostCellIndexPathKey) <
              std::string_view(ZUNOtherHomepagePostCellReferenceTitleNameKey));
class PostCellReferenceTitleUserInfo final : public ZUNTextLayoutUserInfo {
public:
    PostCellReferenceTitleUserInfo(const std::string& name, const NSIndexPath& indexPath)
        : name_(name), indexPath_(indexPath) {}
    bool isUsable() const override { return true; }
    void writeKey(ZUNTextLayoutKeyWriter& writer) const override {
        writePostCellIndexPathKey(writer, 2, indexPath_);
        writer.memberName(ZUNOtherHomepagePostCellReferenceTitleNameKey);
        writer.string(name_);
    }
    Json userInfo() const override {
        return Json{{ZUNOtherHomepagePostCellReferenceTitleNameKey, name_},
                    {ZUNOtherHomepagePostCellIndexPathKey, postCellIndexPathValue(indexPath_)}};
    }

private:
    const std::string& name_;
    const NSIndexPath& indexPath_;
};

// Whether the constraints an update answered are all still active with these
// constants, in the order of the block's chains: running it again would
// change nothing.
bool holdConstants(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints,
                   std::initializer_list<CGFloat> constants) {
    if (constraints.size() != constants.size()) return false;
    auto constant = constants.begin();
    for (const auto& c : constraints) {
        if (!c->isActive() || !(c->constant() == *constant++)) return false;
    }
    return true;
}

// The text in the font and colour, with its emoji tags turned into emoji
// pictures.
std::shared_ptr<NSMutableAttributedString> postCellParsedText(const std::string& text,
                                                              const std::shared_ptr<UIFont>& font,
                                                              const std::shared_ptr<UIColor>& color) {
    auto attributed = std::make_shared<NSMutableAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, color}});
    ZUNRevavEmojiTextParser parser;
    parser.parseText(attributed.get(), nullptr);
    return attributed;
}

// The same, of the text cut to the length limit.
std::shared_ptr<NSAttributedString> postCellAttributedText(const std::string& text, const std::shared_ptr<UIFont>& font,
                                                           const std::shared_ptr<UIColor>& color) {
    return postCellParsedText(
        zun_truncatedStringOnCharacterBoundaryForRevavEmojiTextParser(text, ZUNOtherHomepagePostCell::kTextLengthLimit),
        font, color);
}

}  // namespace

// ---- Text layouts and heights ----

// The names live for the process: screens torn down at its end, after the
// statics, unregister their caches by them.
const std::string& ZUNOtherHomepagePostCell::contentCacheName() {
    static const auto* name = new std::string("ZUNOtherHomepagePostCell content");
    return *name;
}

const std::string& ZUNOtherHomepagePostCell::referenceTitleCacheName() {
    static const auto* name = new std::string("ZUNOtherHomepagePostCell reference title");
    return *name;
}

double ZUNOtherHomepagePostCell::referenceTitleNameWidth(const std::string& name) {
    if (name.empty()) return 0;
    const auto css = ZUNOtherHomepageStyleSheet::currentStyleSheet();
    return boundingRectWithSize(name + ": ", CGSizeMake(std::numeric_limits<CGFloat>::max(), postCellUnits(32)),
                                NSStringDrawingUsesLineFragmentOrigin, {{NSFontAttributeName, css->fontOfH4()}})
        .size.width;
}

void ZUNOtherHomepagePostCell::registerTextLayoutCache() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto manager = ZUNTextLayoutCacheManager::manager();
    const ZUNOtherHomepageStyleSheet* css = ZUNOtherHomepageStyleSheet::currentStyleSheet();
    manager->registerLayoutCacheWithName(
        referenceTitleCacheName(), [css](const std::string& text, const Json& userInfo) -> ZUNTextLayout {
            std::string name;
            if (userInfo.is_object()) {
                const auto found = userInfo.find(ZUNOtherHomepagePostCellReferenceTitleNameKey);
                if (found != userInfo.end() && found->is_string()) name = found->get<std::string>();
            }
            const CGFloat width = postCellScreenWidth() - (referenceTitleNameWidth(name) + postCellUnits(168));
            return RichTextLayout::layoutWithText(
                postCellAttributedText(text, css->fontOfH4(), css->colorOfDarkerText()),
                CGSizeMake(width, std::numeric_limits<CGFloat>::max()), 1);
        });
    manager->registerLayoutCacheWithName(
        contentCacheName(), [css](const std::string& text, const Json&) -> ZUNTextLayout {
            const CGFloat width = postCellScreenWidth() - postCellUnits(128);
            return RichTextLayout::layoutWithText(
                postCellAttributedText(text, css->fontOfH3(), css->colorOfDarkerText()),
                CGSizeMake(width, std::numeric_limits<CGFloat>::max()), 2);
        });
}

void ZUNOtherHomepagePostCell::unregisterTextLayoutCache() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto manager = ZUNTextLayoutCacheManager::manager();
    manager->unregisterLayoutCacheWithName(referenceTitleCacheName());
    manager->unregisterLayoutCacheWithName(contentCacheName());
}

ZUNTextLayout ZUNOtherHomepagePostCell::layoutForContent(const std::string& text, const NSIndexPath& indexPath) {
    if (text.empty()) return nullptr;
    return ZUNTextLayoutCacheManager::manager()->layoutForText(text, PostCellContentUserInfo(indexPath),
                                                               contentCacheName());
}

ZUNTextLayout ZUNOtherHomepagePostCell::layoutForReferenceTitle(const std::string& text,
                                                                const std::string& referenceName,
                                                                const NSIndexPath& indexPath) {
    if (text.empty() || referenceName.empty()) return nullptr;
    return ZUNTextLayoutCacheManager::manager()->layoutForText(
        text, PostCellReferenceTitleUserInfo(referenceName, indexPath), referenceTitleCacheName());
}

double ZUNOtherHomepagePostCell::contentHeightWithContent(const std::string& text, const NSIndexPath& indexPath) {
    const auto layout = layoutForContent(text, indexPath);
    return layout ? layout->textBoundingSize().height : 0;
}

double ZUNOtherHomepagePostCell::referenceHeightWithTitleName(const std::string& name, const std::string& content,
                                                              const NSIndexPath& indexPath) {
    return referenceHeightWithTitleLayout(layoutForReferenceTitle(content, name, indexPath));
}

double ZUNOtherHomepagePostCell::referenceHeightWithTitleLayout(const ZUNTextLayout& layout) {
    const double h = layout ? layout->textBoundingSize().height : 0;
    if (h > 0) {
        const double p = ZUNOtherHomepageStyleSheet::currentStyleSheet()->sizeOfReferenceIcon().height;
        const CGFloat w = postCellScreenWidth();
        return p + h + postCellUnits(26, w) + postCellUnits(17, w) + postCellUnits(16, w) + postCellUnits(16, w);
    }
    return std::round(postCellUnits(128));
}

// ---- The cell ----

std::shared_ptr<ZUNOtherHomepagePostCell> ZUNOtherHomepagePostCell::create(CGRect frame) {
    auto cell = std::make_shared<ZUNOtherHomepagePostCell>(PassKey<ZUNOtherHomepagePostCell>(), frame);
    cell->setup();
    return cell;
}

void ZUNOtherHomepagePostCell::registerIn(UICollectionView& collectionView, const std::string& identifier) {
    collectionView.registerClass(UICollectionView::CellFactory([](CGRect frame) { return create(frame); }), identifier);
}

ZUNOtherHomepagePostCell::ZUNOtherHomepagePostCell(PassKey<ZUNOtherHomepagePostCell>, CGRect frame)
    : UICollectionViewCell(frame) {}

ZUNOtherHomepagePostCell::~ZUNOtherHomepagePostCell() = default;

void ZUNOtherHomepagePostCell::setup() {
    css_ = ZUNOtherHomepageStyleSheet::currentStyleSheet();
    const auto& css = *css_;
    const auto content = contentView();
    std::weak_ptr<ZUNOtherHomepagePostCell> weak = self<ZUNOtherHomepagePostCell>();
    UIView* cell = this;

    timeLineView_ = std::make_shared<UIView>();
    timeLineView_->setBackgroundColor(css.colorOfSeperatorOnLightBackground());
    content->addSubview(timeLineView_);
    ConstraintBuilder::make(timeLineView_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(cell)).offset(postCellUnits(47));
        make.top().equalTo(ViewAttribute::top(cell));
        make.height().equalTo(ViewAttribute::height(cell));
        make.width().equalTo(css.widthOfTimeline());
    });

    timeIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_my_placeholder"));
    content->addSubview(timeIconImageView_);
    ConstraintBuilder::make(timeIconImageView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(timeLineView_);
        make.top().equalTo(ViewAttribute::top(cell)).offset(postCellUnits(29));
        make.size().equalTo(CGSizeMake(postCellUnits(40), postCellUnits(40)));
    });

    topSeperatorView_ = std::make_shared<UIView>();
    topSeperatorView_->setBackgroundColor(css.colorOfSeperatorOnLightBackground());
    content->addSubview(topSeperatorView_);
    ConstraintBuilder::make(topSeperatorView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(cell));
        make.left().equalTo(ViewAttribute::right(timeIconImageView_)).offset(postCellUnits(28));
        make.right().equalTo(ViewAttribute::right(cell)).offset(-postCellUnits(32));
        make.height().equalTo(css.heightOfSeperatorLine());
    });

    typePrefixLabel_ = std::make_shared<UILabel>();
    typePrefixLabel_->setTextColor(css.colorOfGreenTint());
    typePrefixLabel_->setFont(css.fontOfH4());
    content->addSubview(typePrefixLabel_);
    ConstraintBuilder::make(typePrefixLabel_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(timeIconImageView_);
        make.left().equalTo(ViewAttribute::right(timeIconImageView_)).offset(postCellUnits(28));
    });

    typeKeyLabel_ = std::make_shared<UILabel>();
    typeKeyLabel_->setTextColor(css.colorOfDarkText());
    typeKeyLabel_->setFont(css.fontOfH4());
    content->addSubview(typeKeyLabel_);
    ConstraintBuilder::make(typeKeyLabel_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(timeIconImageView_);
        make.left().equalTo(ViewAttribute::right(typePrefixLabel_));
    });

    timestampLabel_ = std::make_shared<UILabel>();
    timestampLabel_->setTextColor(css.colorOfDarkText());
    timestampLabel_->setFont(css.fontOfH4());
    timestampLabel_->setTextAlignment(NSTextAlignmentRight);
    content->addSubview(timestampLabel_);
    ConstraintBuilder::make(timestampLabel_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(timeIconImageView_);
        make.right().equalTo(ViewAttribute::right(cell)).offset(-postCellUnits(32));
    });

    typeContentLabel_ = std::make_shared<RichTextLabel>();
    typeContentLabel_->setUserInteractionEnabled(false);
    content->addSubview(typeContentLabel_);
    ConstraintBuilder::make(typeContentLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(typeKeyLabel_)).offset(css.heightOfTypeContentLabelToTop());
        make.left().equalTo(ViewAttribute::left(typePrefixLabel_));
        make.right().equalTo(ViewAttribute::right(cell)).offset(-postCellUnits(32));
    });

    auto flow = std::make_shared<UICollectionViewFlowLayout>();
    flow->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    flow->setItemSize(css.sizeOfCommentImage());
    flow->setMinimumInteritemSpacing(css.lengthOfHorizontalSpacing2());
    flow->setMinimumLineSpacing(css.lengthOfHorizontalSpacing2());
    imagesCollectionView_ = std::make_shared<ZUNUICollectionView>(CGRectZero, flow);
    imagesCollectionView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(imagesCollectionView_);
    ConstraintBuilder::make(imagesCollectionView_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(typeKeyLabel_));
        make.width().equalTo(css.sizeOfCommentImage().width + 1);
    });

    referenceBackgroundButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    const auto bubble = UIImage::imageNamed("ic_my_mymsg");
    applySolidStyleWithBackgroundImage(
        *referenceBackgroundButton_,
        bubble ? bubble->resizableImageWithCapInsets(UIEdgeInsetsMake(6, 26, 3, 3)) : nullptr,
        *css.colorOfHighlightedMaskOnLightBackground());
    zun_addTransitionToNormalStateBehavior(referenceBackgroundButton_);
    referenceBackgroundButton_->addTarget(nullptr, bindWeak(weak, &ZUNOtherHomepagePostCell::touchReferenceButton),
                                          UIControlEventTouchUpInside, "referenceButtonAction");
    content->addSubview(referenceBackgroundButton_);
    ConstraintBuilder::make(referenceBackgroundButton_, [&](ConstraintMaker& make) {
        make.top()
            .equalTo(ViewAttribute::bottom(imagesCollectionView_))
            .offset(css.heightOfReferenceBackgroundButtonToTop());
        make.left().equalTo(ViewAttribute::right(timeLineView_)).offset(postCellUnits(47));
        make.right().equalTo(ViewAttribute::right(cell)).offset(-postCellUnits(32));
        make.height().equalTo(postCellUnits(128));
    });

    referenceTitleNameLabel_ = std::make_shared<UILabel>();
    referenceTitleNameLabel_->setUserInteractionEnabled(false);
    referenceTitleNameLabel_->setContentHuggingPriority(751, UILayoutConstraintAxisHorizontal);
    referenceTitleNameLabel_->setContentCompressionResistancePriority(751, UILayoutConstraintAxisHorizontal);
    content->addSubview(referenceTitleNameLabel_);
    ConstraintBuilder::make(referenceTitleNameLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(referenceBackgroundButton_)).offset(postCellUnits(20));
        make.top().equalTo(ViewAttribute::top(referenceBackgroundButton_)).offset(postCellUnits(26));
    });

    referenceTitleNameButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    content->addSubview(referenceTitleNameButton_);
    referenceTitleNameButton_->addTarget(nullptr,
                                         bindWeak(weak, &ZUNOtherHomepagePostCell::pressReferenceTitleName, true),
                                         UIControlEventTouchDown | UIControlEventTouchDragEnter, "pressName");
    referenceTitleNameButton_->addTarget(nullptr,
                                         bindWeak(weak, &ZUNOtherHomepagePostCell::pressReferenceTitleName, false),
                                         UIControlEventTouchDragExit | UIControlEventTouchCancel, "releaseName");
    referenceTitleNameButton_->addTarget(nullptr, bindWeak(weak, &ZUNOtherHomepagePostCell::tapReferenceTitleName),
                                         UIControlEventTouchUpInside, "tapName");

    referenceTitleContentLabel_ = std::make_shared<RichTextLabel>();
    referenceTitleContentLabel_->setUserInteractionEnabled(false);
    content->addSubview(referenceTitleContentLabel_);
    ConstraintBuilder::make(referenceTitleContentLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(referenceBackgroundButton_)).offset(postCellUnits(26));
        make.left().equalTo(ViewAttribute::right(referenceTitleNameLabel_));
        make.right().lessThanOrEqualTo(ViewAttribute::right(referenceBackgroundButton_));
    });

    referenceSeperatorView_ = std::make_shared<UIView>();
    referenceSeperatorView_->setUserInteractionEnabled(false);
    referenceSeperatorView_->setBackgroundColor(css.colorOfShadowText());
    content->addSubview(referenceSeperatorView_);
    ConstraintBuilder::make(referenceSeperatorView_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(referenceBackgroundButton_)).offset(postCellUnits(20));
        make.top().equalTo(ViewAttribute::bottom(referenceTitleContentLabel_)).offset(postCellUnits(16));
        make.right().equalTo(ViewAttribute::right(referenceBackgroundButton_)).offset(-postCellUnits(20));
        make.height().equalTo(postCellUnits(1));
    });

    const CGSize iconSize = css.sizeOfReferenceIcon();
    referenceIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("default_avatar"));
    referenceIconImageView_->setUserInteractionEnabled(false);
    referenceIconImageView_->setClipsToBounds(true);
    content->addSubview(referenceIconImageView_);
    ConstraintBuilder::make(referenceIconImageView_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(referenceBackgroundButton_)).offset(postCellUnits(20));
        make.bottom().equalTo(ViewAttribute::bottom(referenceBackgroundButton_)).offset(-postCellUnits(17));
        make.size().equalTo(iconSize);
    });

    // The play mark: 21 × 21 points whatever the screen, in the middle of the picture.
    referenceIconLayer_ = CALayer::layer();
    referenceIconLayer_->setBounds(CGRectMake(0, 0, 21, 21));
    referenceIconLayer_->setPosition(CGPointMake(iconSize.width / 2, iconSize.height / 2));
    referenceIconImageView_->layer()->addSublayer(referenceIconLayer_);

    referenceIconCountLabel_ = std::make_shared<UILabel>();
    referenceIconCountLabel_->setBackgroundColor(css.colorOfVisitedDarkText());
    referenceIconCountLabel_->setTextColor(css.colorOfLighterText());
    referenceIconCountLabel_->setFont(css.fontOfH6());
    referenceIconCountLabel_->setTextAlignment(NSTextAlignmentCenter);
    referenceIconCountLabel_->setHidden(true);
    referenceIconImageView_->addSubview(referenceIconCountLabel_);
    ConstraintBuilder::make(referenceIconCountLabel_, [&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(referenceIconImageView_);
        make.height().equalTo(css.heightOfReferenceIconCountHeight());
    });

    referenceContentLabel_ = std::make_shared<UILabel>();
    referenceContentLabel_->setUserInteractionEnabled(false);
    referenceContentLabel_->setTextColor(css.colorOfDarkerText());
    referenceContentLabel_->setFont(css.fontOfH4());
    content->addSubview(referenceContentLabel_);
    ConstraintBuilder::make(referenceContentLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(referenceIconImageView_)).offset(postCellUnits(20));
        make.centerY().equalTo(referenceIconImageView_);
        make.right().lessThanOrEqualTo(ViewAttribute::right(referenceBackgroundButton_)).offset(-postCellUnits(20));
    });

    gameLabel_ = std::make_shared<UILabel>();
    gameLabel_->setTextColor(css.colorOfLessDarkText());
    gameLabel_->setFont(css.fontOfH6());
    content->addSubview(gameLabel_);
    ConstraintBuilder::make(gameLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(referenceBackgroundButton_));
        make.top().equalTo(ViewAttribute::bottom(referenceBackgroundButton_)).offset(css.lengthOfVerticalSpacing4());
    });
}

void ZUNOtherHomepagePostCell::setReferenceContentText(const std::string& title) {
    referenceContentLabel_->setAttributedText(postCellParsedText(title, css_->fontOfH4(), css_->colorOfDarkerText()));
}

void ZUNOtherHomepagePostCell::setTimelineIcontype(NSInteger type) {
    timelineIcontype_ = type;
    // Each kind's picture asked for once: the named images keep every answer
    // they gave for the process, so the first answer for a name is what every
    // later question would get (kept for the process, as theirs are).
    static constexpr const char* pictures[] = {"ic_my_reply",   "ic_my_ask",  "ic_my_myupload",
                                               "ic_my_comment", "ic_my_post", "ic_my_placeholder"};
    static constexpr std::size_t kinds = std::size(pictures);
    static auto* const answers = new std::optional<std::shared_ptr<UIImage>>[kinds];
    const std::size_t kind = type >= 0 && type < 5 ? static_cast<std::size_t>(type) : kinds - 1;
    std::optional<std::shared_ptr<UIImage>>& answer = answers[kind];
    if (!answer) answer = UIImage::imageNamed(pictures[kind]);
    if (*answer) timeIconImageView_->setImage(*answer);
}

void ZUNOtherHomepagePostCell::setTypeContent(const std::string& text) {
    typeContent_ = text;
    typeContentLabel_->setTextLayout(layoutForContent(text, currentIndexPath_));
    remakeTypeContentConstraints();
}

void ZUNOtherHomepagePostCell::remakeTypeContentConstraints() {
    // Only the top's constant differs between items: changed in place, so a
    // reused card does not rebuild its constraints.
    const CGFloat top = typeContent_.empty() ? 0 : postCellUnits(8);
    if (holdConstants(typeContentTop_, {top})) return;
    typeContentTop_ = ConstraintBuilder::update(typeContentLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(typeKeyLabel_)).offset(top);
    });
}

std::shared_ptr<UIView> ZUNOtherHomepagePostCell::topViewOfImagesCollectionView() const {
    if (!typeContent_.empty()) return typeContentLabel_;
    return typeKeyLabel_;
}

std::shared_ptr<UIView> ZUNOtherHomepagePostCell::topViewOfReferenceBackgroundButton() const {
    if (hasCommentImage_) return imagesCollectionView_;
    const auto& layout = typeContentLabel_->textLayout();
    if (layout && layout->text() && layout->text()->length() > 0) return typeContentLabel_;
    return typeKeyLabel_;
}

void ZUNOtherHomepagePostCell::setHasCommentImage(bool has) {
    hasCommentImage_ = has;
    const auto top = topViewOfImagesCollectionView();
    const CGSize item = css_->sizeOfCommentImage();
    CGFloat width = 0;
    if (has) {
        const auto flow =
            std::dynamic_pointer_cast<UICollectionViewFlowLayout>(imagesCollectionView_->collectionViewLayout());
        const NSInteger n = imagesCollectionView_->numberOfItemsInSection(0);
        if (flow && n > 0) {
            const UIEdgeInsets insets = flow->sectionInset();
            width = n * flow->itemSize().width + (n - 1) * flow->minimumInteritemSpacing() + insets.left + insets.right;
        }
    }
    const CGFloat spacing = css_->lengthOfVerticalSpacing1();
    const CGFloat height = has ? item.height + 1 : 0;
    const auto block = [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(top)).offset(spacing);
        make.height().equalTo(height);
        make.width().equalTo(width);
        make.left().equalTo(ViewAttribute::left(typeKeyLabel_));
    };
    // Made anew when the strip hangs under another view; else the constants
    // change in place.
    if (top.get() != imagesTopView_) {
        imagesConstraints_ = ConstraintBuilder::remake(imagesCollectionView_, block);
        imagesTopView_ = top.get();
    } else if (!holdConstants(imagesConstraints_, {spacing, height, width, 0})) {
        imagesConstraints_ = ConstraintBuilder::update(imagesCollectionView_, block);
    }
}

namespace {

template <typename T>
bool sameValue(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    return a == b || (a && b && *a == *b);
}

}  // namespace

void ZUNOtherHomepagePostCell::updateReferenceTitleNameText(const std::shared_ptr<UIColor>& nameColor) {
    if (referenceTitleName_.empty()) {
        referenceTitleNameLabel_->setAttributedText(nullptr);
        shownName_.reset();
        return;
    }
    const std::shared_ptr<UIFont> font = css_->fontOfH4();
    const std::shared_ptr<UIColor> colonColor = css_->colorOfDarkerText();
    // A reused card showing the same name in the same look keeps the text
    // the label holds, as long as nothing else changed the label since.
    if (shownName_ && shownName_->labelRevision == referenceTitleNameLabel_->textRevision() &&
        shownName_->name == referenceTitleName_ && sameValue(shownName_->nameColor, nameColor) &&
        sameValue(shownName_->colonColor, colonColor) && sameValue(shownName_->font, font)) {
        return;
    }
    auto text = std::make_shared<NSMutableAttributedString>(
        referenceTitleName_ + "：",
        NSAttributeDictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, nameColor}});
    const NSUInteger length = text->length();
    text->addAttribute(NSForegroundColorAttributeName, colonColor, NSMakeRange(length - 1, 1));
    referenceTitleNameLabel_->setAttributedText(text);
    shownName_ = ShownName{referenceTitleName_, nameColor, colonColor, font, referenceTitleNameLabel_->textRevision()};
}

void ZUNOtherHomepagePostCell::setReferenceTitleName(const std::string& name) {
    referenceTitleName_ = name;
    updateReferenceTitleNameText(postCellNameColor());
    // The name keeps its top at the block's top + 26 u; when the quoted row is
    // empty (its top at + 0) the centring on it gives way.
    if (!holdConstants(referenceNameCentre_, {0})) {
        referenceNameCentre_ = ConstraintBuilder::update(referenceTitleNameLabel_, [&](ConstraintMaker& make) {
            make.centerY().equalTo(referenceTitleContentLabel_).priority(750);
        });
    }
    // Set only when it changes (a reused card mostly shows a name again).
    if (referenceTitleNameButton_->isHidden() != name.empty()) referenceTitleNameButton_->setHidden(name.empty());
}

void ZUNOtherHomepagePostCell::setReferenceTitleNameColor(const std::shared_ptr<UIColor>& color) {
    if (referenceTitleName_.empty()) return;
    updateReferenceTitleNameText(color);
}

void ZUNOtherHomepagePostCell::touchReferenceButton(const std::shared_ptr<UIControl>&) {
    // A copy: the action may set another one while it runs.
    const auto action = referenceButtonAction;
    if (action) action(referenceBackgroundButton_);
}

void ZUNOtherHomepagePostCell::pressReferenceTitleName(bool pressed, const std::shared_ptr<UIControl>&) {
    setReferenceTitleNameColor(pressed ? css_->colorOfSlightBlueTint() : postCellNameColor());
}

void ZUNOtherHomepagePostCell::tapReferenceTitleName(const std::shared_ptr<UIControl>&) {
    const auto block = referenceTitleNameBlock;
    if (block) block();
    setReferenceTitleNameColor(postCellNameColor());
}

void ZUNOtherHomepagePostCell::setReferenceTitleContent(const std::string& text) {
    referenceTitleContent_ = text;
    referenceTitleContentLabel_->setTextLayout(layoutForReferenceTitle(text, referenceTitleName_, currentIndexPath_));
    const ZUNTextLayout& layout = referenceTitleContentLabel_->textLayout();
    UIView* cell = this;
    const auto top = topViewOfReferenceBackgroundButton();
    // The block's height from the layout just looked up (the same one).
    const double height = referenceHeightWithTitleLayout(layout);
    const CGFloat spacing = css_->heightOfReferenceBackgroundButtonToTop();
    const CGFloat screenWidth = postCellScreenWidth();
    const CGFloat left = postCellUnits(47, screenWidth), right = -postCellUnits(32, screenWidth);
    const auto block = [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(top)).offset(spacing);
        make.left().equalTo(ViewAttribute::right(timeLineView_)).offset(left);
        make.right().equalTo(ViewAttribute::right(cell)).offset(right);
        make.height().equalTo(height);
    };
    if (top.get() != referenceTopView_) {
        referenceBlock_ = ConstraintBuilder::remake(referenceBackgroundButton_, block);
        referenceTopView_ = top.get();
    } else if (!holdConstants(referenceBlock_, {spacing, left, right, height})) {
        referenceBlock_ = ConstraintBuilder::update(referenceBackgroundButton_, block);
    }
    const CGFloat labelTop = text.empty() ? 0 : std::round(postCellUnits(26, screenWidth));
    if (holdConstants(referenceLabelTop_, {labelTop})) return;
    referenceLabelTop_ = ConstraintBuilder::update(referenceTitleContentLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(referenceBackgroundButton_)).offset(labelTop);
    });
}

void ZUNOtherHomepagePostCell::setIsReferenceSeperatorViewHidden(bool hidden) {
    isReferenceSeperatorViewHidden_ = hidden;
    if (referenceSeperatorView_->isHidden() != hidden) referenceSeperatorView_->setHidden(hidden);
    const CGFloat top = hidden ? 0 : postCellUnits(16);
    if (holdConstants(referenceSeperatorTop_, {top})) return;
    referenceSeperatorTop_ = ConstraintBuilder::update(referenceSeperatorView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(referenceTitleContentLabel_)).offset(top);
    });
}

void ZUNOtherHomepagePostCell::setReferenceIconCount(const std::string& count) {
    referenceIconCount_ = count;
    referenceIconCountLabel_->setText(count);
    referenceIconCountLabel_->setHidden(count.empty());
}

void ZUNOtherHomepagePostCell::setIsVideoType(bool video) {
    isVideoType_ = video;
    const auto mark = video ? UIImage::imageNamed("btn_play_normal") : nullptr;
    referenceIconLayer_->setContentsImage(mark ? mark->CGImage() : CGImageRef());
}

void ZUNOtherHomepagePostCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect name = referenceTitleNameLabel_->frame();
    if (name.size.width <= 0) return;
    const CGFloat screenWidth = postCellScreenWidth();
    const CGFloat grow = postCellUnits(24, screenWidth);
    referenceTitleNameButton_->setFrame(CGRectMake(name.origin.x - grow, name.origin.y - grow,
                                                   name.size.width + postCellUnits(18, screenWidth),
                                                   name.size.height + 2 * grow));
}
