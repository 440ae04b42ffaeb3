/*
 * Declares a footer view whose two labels are created in the constructor and kept as members, so
 * the accessors return a label from then on.
 */
#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UILabel;

// The two notes under the verification page's table.
class ZUNAuthenticationTableFooterView : public UIView {
public:
    static constexpr const char* kReviewNote = "＊提交审核后，3个工作日会反馈审核的结果";
    static constexpr const char* kAvatarNote = "＊更换头像后会重新审核";

    explicit ZUNAuthenticationTableFooterView(CGRect frame);
    ~ZUNAuthenticationTableFooterView() override;

    const std::shared_ptr<UILabel>& reviewLabel() const { return reviewLabel_; }
    const std::shared_ptr<UILabel>& avatarLabel() const { return avatarLabel_; }

private:
    // Also adds the label to this view, so callers must not add it again.
    std::shared_ptr<UILabel> createLabel(const char* text);

    std::shared_ptr<UILabel> reviewLabel_;
    std::shared_ptr<UILabel> avatarLabel_;
};
