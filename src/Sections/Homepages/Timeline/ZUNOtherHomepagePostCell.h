#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/TextLayout/ZUNTextLayoutCacheManager.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class CALayer;
class NSLayoutConstraint;
class RichTextLabel;
class RichTextLayout;
class UIButton;
class UICollectionView;
class UIColor;
class UIControl;
class UIFont;
class UIImageView;
class UILabel;
class ZUNOtherHomepageStyleSheet;

// Keys of the layout caches' user info.
inline constexpr const char* ZUNOtherHomepagePostCellIndexPathKey = "ZUNOtherHomepagePostCellIndexPathKey";
inline constexpr const char* ZUNOtherHomepagePostCellReferenceTitleNameKey =
    "ZUNOtherHomepagePostCellReferenceTitleNameKey";

// The card of one timeline item on a homepage's posts tab. Down the left runs
// a time line with the item's kind picture; to its right, top to bottom: a
// thin line, the title row (prefix in green, title, relative time on the
// right), the user's text in at most two rows, a strip of the user's
// pictures, the reference block (the quoted author and text, a line, the
// target's picture with play mark and count, the target's title) and the
// game's name.
//
// The cell shows what it is given. Fill it in this order: currentIndexPath
// (the cached layouts are looked up under it), typeContent, the strip's
// pictures (its data source), hasCommentImage, referenceTitleName, then
// referenceTitleContent. Nothing is reset on reuse: set every part for every
// item.
//
// The user's text and the quoted text are never laid out by the cell: it
// draws the layouts that the class methods build once per text, name and
// index path and keep in two named caches, the same layouts that give the
// card's heights. Main thread only.
class ZUNOtherHomepagePostCell : public UICollectionViewCell {
public:
    static std::shared_ptr<ZUNOtherHomepagePostCell> create(CGRect frame);
    static void registerIn(UICollectionView& collectionView, const std::string& identifier);
    ZUNOtherHomepagePostCell(PassKey<ZUNOtherHomepagePostCell>, CGRect frame);
    ~ZUNOtherHomepagePostCell() override;

    // Values, each setter storing first. See the .cpp for what each moves.
    NSInteger timelineIcontype() const { return timelineIcontype_; }
    void setTimelineIcontype(NSInteger type);
    const NSIndexPath& currentIndexPath() const { return currentIndexPath_; }
    void setCurrentIndexPath(const NSIndexPath& indexPath) { currentIndexPath_ = indexPath; }
    const std::string& typeContent() const { return typeContent_; }
    void setTypeContent(const std::string& text);
    bool hasCommentImage() const { return hasCommentImage_; }
    void setHasCommentImage(bool has);
    const std::string& referenceTitleName() const { return referenceTitleName_; }
    void setReferenceTitleName(const std::string& name);
    // Draws the stored name again in the colour (the colon keeps its own).
    void setReferenceTitleNameColor(const std::shared_ptr<UIColor>& color);
    const std::string& referenceTitleContent() const { return referenceTitleContent_; }
    void setReferenceTitleContent(const std::string& text);
    bool isReferenceSeperatorViewHidden() const { return isReferenceSeperatorViewHidden_; }
    void setIsReferenceSeperatorViewHidden(bool hidden);
    const std::string& referenceIconCount() const { return referenceIconCount_; }
    void setReferenceIconCount(const std::string& count);
    bool isVideoType() const { return isVideoType_; }
    void setIsVideoType(bool video);

    // The target's title beside its picture; emoji tags show as emoji.
    void setReferenceContentText(const std::string& title);

    // A tap on the reference block, with that button.
    std::function<void(const std::shared_ptr<UIButton>& button)> referenceButtonAction;
    // A tap on the quoted author's name.
    std::function<void()> referenceTitleNameBlock;

    // The views the reference block and the picture strip hang under.
    std::shared_ptr<UIView> topViewOfReferenceBackgroundButton() const;
    std::shared_ptr<UIView> topViewOfImagesCollectionView() const;

    void layoutSubviews() override;

    ZUNOtherHomepageStyleSheet* css() const { return css_; }
    // Views the posts tab fills or constrains.
    const std::shared_ptr<UIButton>& referenceBackgroundButton() const { return referenceBackgroundButton_; }
    const std::shared_ptr<UILabel>& typePrefixLabel() const { return typePrefixLabel_; }
    const std::shared_ptr<UILabel>& typeKeyLabel() const { return typeKeyLabel_; }
    const std::shared_ptr<UILabel>& timestampLabel() const { return timestampLabel_; }
    const std::shared_ptr<UIImageView>& referenceIconImageView() const { return referenceIconImageView_; }
    const std::shared_ptr<UILabel>& referenceContentLabel() const { return referenceContentLabel_; }
    const std::shared_ptr<UILabel>& gameLabel() const { return gameLabel_; }
    const std::shared_ptr<UICollectionView>& imagesCollectionView() const { return imagesCollectionView_; }
    // Views inside the cell, for inspection.
    const std::shared_ptr<UIView>& timeLineView() const { return timeLineView_; }
    const std::shared_ptr<UIView>& topSeperatorView() const { return topSeperatorView_; }
    const std::shared_ptr<UIImageView>& timeIconImageView() const { return timeIconImageView_; }
    const std::shared_ptr<UILabel>& referenceTitleNameLabel() const { return referenceTitleNameLabel_; }
    const std::shared_ptr<UIButton>& referenceTitleNameButton() const { return referenceTitleNameButton_; }
    const std::shared_ptr<RichTextLabel>& referenceTitleContentLabel() const { return referenceTitleContentLabel_; }
    const std::shared_ptr<UIView>& referenceSeperatorView() const { return referenceSeperatorView_; }
    const std::shared_ptr<CALayer>& referenceIconLayer() const { return referenceIconLayer_; }
    const std::shared_ptr<UILabel>& referenceIconCountLabel() const { return referenceIconCountLabel_; }
    const std::shared_ptr<RichTextLabel>& typeContentLabel() const { return typeContentLabel_; }

    // ---- Text layouts and heights (class methods) ----

    // "ZUNOtherHomepagePostCell content" and "ZUNOtherHomepagePostCell reference title".
    static const std::string& contentCacheName();
    static const std::string& referenceTitleCacheName();
    // Registers both caches with the shared manager; their creation routines
    // keep the style sheet of this moment. Registering again changes nothing.
    static void registerTextLayoutCache();
    // Drops both caches (for every screen that uses them).
    static void unregisterTextLayoutCache();
    // Null for an empty text, or while the caches are not registered.
    static ZUNTextLayout layoutForContent(const std::string& text, const NSIndexPath& indexPath);
    // Null unless both the quoted text and the name are not empty.
    static ZUNTextLayout layoutForReferenceTitle(const std::string& text, const std::string& referenceName,
                                                 const NSIndexPath& indexPath);
    // The height of the user's text; 0 without a layout.
    static double contentHeightWithContent(const std::string& text, const NSIndexPath& indexPath);
    // The height of the reference block: the picture row alone, round(128 u),
    // or with a quoted row the icon's height + the row + 75 u.
    static double referenceHeightWithTitleName(const std::string& name, const std::string& content,
                                               const NSIndexPath& indexPath);
    // The same from the quoted row's layout (null: no quoted row).
    static double referenceHeightWithTitleLayout(const ZUNTextLayout& layout);
    // The room "%@: " of the name takes before the quoted text; 0 for an empty name.
    static double referenceTitleNameWidth(const std::string& name);
    // Texts longer than this many UTF-16 units are cut, on a character boundary.
    static constexpr NSInteger kTextLengthLimit = 100;

private:
    void setup();
    void remakeTypeContentConstraints();
    void updateReferenceTitleNameText(const std::shared_ptr<UIColor>& nameColor);
    // The reference block's and the quoted name's button targets.
    void touchReferenceButton(const std::shared_ptr<UIControl>& control);
    void pressReferenceTitleName(bool pressed, const std::shared_ptr<UIControl>& control);
    void tapReferenceTitleName(const std::shared_ptr<UIControl>& control);

    ZUNOtherHomepageStyleSheet* css_ = nullptr;
    // What the card last gave the quoted name's label, and the label's text
    // revision right after: the same name in the same look is not laid out again.
    struct ShownName {
        std::string name;
        std::shared_ptr<UIColor> nameColor, colonColor;
        std::shared_ptr<UIFont> font;
        std::uint64_t labelRevision = 0;
    };
    std::optional<ShownName> shownName_;
    // The views the strip and the reference block were last hung under (own
    // subviews, compared only): their constraints are made anew only when
    // that changes.
    const UIView* imagesTopView_ = nullptr;
    const UIView* referenceTopView_ = nullptr;
    // What each of the setters' constraint updates last answered: an update
    // whose constraints are all still active with the constants it would set
    // changes nothing, and a reused card skips it.
    using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;
    Constraints typeContentTop_, imagesConstraints_, referenceNameCentre_, referenceBlock_, referenceLabelTop_,
        referenceSeperatorTop_;
    NSInteger timelineIcontype_ = 0;
    NSIndexPath currentIndexPath_;
    std::string typeContent_;
    bool hasCommentImage_ = false;
    std::string referenceTitleName_;
    std::string referenceTitleContent_;
    bool isReferenceSeperatorViewHidden_ = false;
    std::string referenceIconCount_;
    bool isVideoType_ = false;

    std::shared_ptr<UIView> timeLineView_;
    std::shared_ptr<UIImageView> timeIconImageView_;
    std::shared_ptr<UIView> topSeperatorView_;
    std::shared_ptr<UILabel> typePrefixLabel_;
    std::shared_ptr<UILabel> typeKeyLabel_;
    std::shared_ptr<UILabel> timestampLabel_;
    std::shared_ptr<RichTextLabel> typeContentLabel_;
    std::shared_ptr<UICollectionView> imagesCollectionView_;
    std::shared_ptr<UIButton> referenceBackgroundButton_;
    std::shared_ptr<UILabel> referenceTitleNameLabel_;
    std::shared_ptr<UIButton> referenceTitleNameButton_;
    std::shared_ptr<RichTextLabel> referenceTitleContentLabel_;
    std::shared_ptr<UIView> referenceSeperatorView_;
    std::shared_ptr<UIImageView> referenceIconImageView_;
    std::shared_ptr<CALayer> referenceIconLayer_;
    std::shared_ptr<UILabel> referenceIconCountLabel_;
    std::shared_ptr<UILabel> referenceContentLabel_;
    std::shared_ptr<UILabel> gameLabel_;
};
