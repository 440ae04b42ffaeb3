#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/Foundation/PassKey.h"

class NSAttributedString;
class RichTextLabel;
class RichTextLayout;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UITableView;
class ZUNMyMessageModel;
class ZUNMyMessageStyleSheet;
class ZUNUICollectionView;
class ZUNUserAvatarView;

// One of the user's messages: who acted (avatar with badge, name), what they
// did ("评论了你" …) and when; what they wrote (any length, with emoji); the
// pictures they attached (a horizontal strip the screen fills); and a bubble
// quoting the user's own content (its picture with a count, two lines of its
// text). Taps on avatar or name call touchHeader, on the bubble touchAction.
// Heights come from the class methods, without a cell. Main thread.
class ZUNMyMessageTableViewCell : public ZUNUITableViewCell {
public:
    using TextLayout = std::shared_ptr<const RichTextLayout>;
    static constexpr std::size_t kDetailLimit = 150;

    static std::shared_ptr<ZUNMyMessageTableViewCell> create(UITableViewCellStyle style,
                                                             std::optional<std::string> reuseIdentifier);
    static void registerIn(UITableView& table, const std::string& identifier);
    ZUNMyMessageTableViewCell(PassKey<ZUNMyMessageTableViewCell>, UITableViewCellStyle style,
                              std::optional<std::string> reuseIdentifier);

    ZUNMyMessageStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNUserAvatarView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UILabel>& whoLabel() const { return whoLabel_; }
    const std::shared_ptr<UIControl>& headerControl() const { return headerControl_; }
    const std::shared_ptr<UILabel>& behaviorLabel() const { return behaviorLabel_; }
    const std::shared_ptr<RichTextLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNUICollectionView>& imagesCollectionView() const { return imagesCollectionView_; }
    const std::shared_ptr<UIButton>& upArrowButton() const { return upArrowButton_; }
    const std::shared_ptr<UILabel>& publishDateLabel() const { return publishDateLabel_; }
    const std::shared_ptr<UIImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UILabel>& avataImageCountLabel() const { return avataImageCountLabel_; }
    const std::shared_ptr<RichTextLabel>& contentLabel() const { return contentLabel_; }

    std::function<void(const std::shared_ptr<UIButton>& bubble)> touchAction;
    std::function<void()> touchHeader;

    // Fills the row; the title's layout is made here unless given.
    void updateInfo(const std::shared_ptr<ZUNMyMessageModel>& model);
    void updateInfo(const std::shared_ptr<ZUNMyMessageModel>& model, const TextLayout& titleLayout);
    void setHeaderHighlighted(bool highlighted);

    // The behaviours whose rows show a selection highlight (the screen replies
    // to them).
    static const std::vector<std::string>& behaviorsOfSelectionStyle();
    // The message's title as shown (fontOfH4, emoji parsed); none when empty.
    static std::shared_ptr<NSAttributedString> titleText(const ZUNMyMessageModel& model);
    // The bubble's text: detail cut to its first 150 UTF-16 code units (never
    // inside a character).
    static std::string bubbleText(const std::optional<std::string>& detail);
    static TextLayout layoutForText(const std::shared_ptr<const NSAttributedString>& text, CGFloat width,
                                    std::size_t maximunNumberOfRows);
    static CGFloat titleHeighWithTextLayout(const TextLayout& layout, const ZUNMyMessageModel* model);
    static CGFloat cellHeightWithTextLayout(const TextLayout& layout, const ZUNMyMessageModel* model);
    // The strip's width for that many pictures.
    static CGFloat imagesStripWidth(std::size_t count);

private:
    void setupSubviews();
    void remakeTitleConstraints(bool hasTitle);
    void remakeStripConstraints(std::size_t imageCount, bool hasTitle);
    void remakeBubbleConstraints(std::size_t imageCount, bool hasTitle);
    void remakePictureConstraints(bool hasPicture);

    ZUNMyMessageStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNUserAvatarView> headerImageView_;
    std::shared_ptr<UILabel> whoLabel_;
    std::shared_ptr<UIControl> headerControl_;
    std::shared_ptr<UILabel> behaviorLabel_;
    std::shared_ptr<RichTextLabel> titleLabel_;
    std::shared_ptr<ZUNUICollectionView> imagesCollectionView_;
    std::shared_ptr<UIButton> upArrowButton_;
    std::shared_ptr<UILabel> publishDateLabel_;
    std::shared_ptr<UIImageView> avatarImageView_;
    std::shared_ptr<UILabel> avataImageCountLabel_;
    std::shared_ptr<RichTextLabel> contentLabel_;
};
