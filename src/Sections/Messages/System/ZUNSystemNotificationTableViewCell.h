#pragma once
#include <functional>
#include <memory>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/NSLayoutConstraint.h"

class UIButton;
class UIImageView;
class UILabel;
class UITableView;
class UITextView;
class ZUNSystemNotificationModel;
class ZUNSystemNotificationStyleSheet;

// One system notification: the heading with its time on the right, and below
// a bubble (a button) holding an optional square picture and the body text.
// A tap on the bubble calls touchAction. Row heights come from the class
// methods alone, without a cell. Main thread.
class ZUNSystemNotificationTableViewCell : public ZUNUITableViewCell {
public:
    static std::shared_ptr<ZUNSystemNotificationTableViewCell> create(UITableViewCellStyle style,
                                                                      std::optional<std::string> reuseIdentifier);
    // Registers the cell for the identifier.
    static void registerIn(UITableView& table, const std::string& identifier);
    ZUNSystemNotificationTableViewCell(PassKey<ZUNSystemNotificationTableViewCell>, UITableViewCellStyle style,
                                       std::optional<std::string> reuseIdentifier);

    ZUNSystemNotificationStyleSheet* css() const { return css_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& publishDateLabel() const { return publishDateLabel_; }
    const std::shared_ptr<UIButton>& upArrowButton() const { return upArrowButton_; }
    const std::shared_ptr<UIImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UITextView>& contentTextView() const { return contentTextView_; }

    std::function<void(const std::shared_ptr<UIButton>& button)> touchAction;

    // Fills the row and sets every size and offset afresh.
    void updateInfo(const std::shared_ptr<ZUNSystemNotificationModel>& model);
    void updateAvatarImageViewAndcontentTextViewConstraint(bool hasImage);
    void updateArrawImageViewConstraint(const ZUNSystemNotificationModel& model);
    void updateContentTextViewConstraint(const ZUNSystemNotificationModel& model);

    static CGFloat contentTextViewWidth(const ZUNSystemNotificationModel& model);
    static CGFloat contentTextViewHeight(const ZUNSystemNotificationModel& model);
    static CGFloat arrawImageViewHeight(const ZUNSystemNotificationModel& model);
    static CGFloat cellHeight(const ZUNSystemNotificationModel& model);

    // The constants the updates set (for the list and its tests).
    CGSize avatarSizeConstant() const;
    CGFloat contentLeadingConstant() const;
    CGFloat upArrowHeightConstant() const;
    CGSize contentTextViewSizeConstant() const;

private:
    void setupSubviews();

    ZUNSystemNotificationStyleSheet* css_ = nullptr;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> publishDateLabel_;
    std::shared_ptr<UIButton> upArrowButton_;
    std::shared_ptr<UIImageView> avatarImageView_;
    std::shared_ptr<UITextView> contentTextView_;
    std::shared_ptr<NSLayoutConstraint> upArrowHeight_;
    std::shared_ptr<NSLayoutConstraint> avatarWidth_;
    std::shared_ptr<NSLayoutConstraint> avatarHeight_;
    std::shared_ptr<NSLayoutConstraint> contentLeading_;
    std::shared_ptr<NSLayoutConstraint> contentWidth_;
    std::shared_ptr<NSLayoutConstraint> contentHeight_;
};
