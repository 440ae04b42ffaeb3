#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class UIImageView;
class UILabel;
class ZUNPersonAuthenticationStyleSheet;

// One condition: a dot, the text and a check mark shown while it is met.
class ZUNAuthenticationConditionView : public UIView {
public:
    ZUNAuthenticationConditionView(const std::optional<std::string>& title, bool satisfied);
    ~ZUNAuthenticationConditionView() override;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(const std::optional<std::string>& title);
    bool satisfied() const { return satisfied_; }
    void setSatisfied(bool satisfied);

    const std::shared_ptr<UIView>& prefixView() const { return prefixView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& suffixImageView() const { return suffixImageView_; }

private:
    std::shared_ptr<UIView> prefixView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> suffixImageView_;
    std::optional<std::string> title_;
    bool satisfied_ = false;
};

// The conditions for applying, checked against the current user's profile
// record (the user-info manager's, read at every update): a nickname that is
// not the default, "male" or "female" as gender, an avatar that is not the
// default, 6 or more album photos. The views are made once; update() refreshes
// them. These are display rules; the verification bar decides by the profile's
// authenticationInformationCompletion. Main thread only.
class ZUNAuthenticationConditionCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNAuthenticationConditionCell";

    ZUNAuthenticationConditionCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNAuthenticationConditionCell() override;

    // [{"title", "satisfied": 1 or 0}], four entries, from the current profile.
    static Json conditions();
    void update();

    const std::shared_ptr<NSAttributedString>& title() const { return title_; }
    void setTitle(std::shared_ptr<NSAttributedString> title);
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::vector<std::shared_ptr<ZUNAuthenticationConditionView>>& conditionLables() const {
        return conditionLables_;
    }

private:
    void setupTitleLabel();
    void setupConditionLabels();

    ZUNPersonAuthenticationStyleSheet* css_ = nullptr;
    std::shared_ptr<NSAttributedString> title_;
    std::shared_ptr<UILabel> titleLabel_;
    std::vector<std::shared_ptr<ZUNAuthenticationConditionView>> conditionLables_;
};
