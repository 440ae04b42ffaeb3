#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIView.h"

class UIImage;
class UIImageView;
class UILabel;
class ZUNPersonAuthenticationStyleSheet;

// An icon over a caption of at most two lines, both centred.
class ZUNIconWithLabelView : public UIView {
public:
    ZUNIconWithLabelView(const std::shared_ptr<UIImage>& icon, const std::optional<std::string>& title);
    ~ZUNIconWithLabelView() override;

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(const std::optional<std::string>& title);

private:
    ZUNPersonAuthenticationStyleSheet* css_ = nullptr;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::optional<std::string> title_;
};

// The row "认证福利" of the verification page: the four benefits of being
// verified, spread evenly across the row. Main thread only.
class ZUNAuthenticationBenefitsCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNAuthenticationBenefitsCell";
    static constexpr const char* kTitle = "认证福利";

    ZUNAuthenticationBenefitsCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNAuthenticationBenefitsCell() override;

    // [{"icon": image name, "title": caption with "\n"}], four entries.
    static Json config();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::vector<std::shared_ptr<ZUNIconWithLabelView>>& iconWithLabels() const { return iconWithLabels_; }

private:
    void setupTitleLabel();
    void setupIconWithLabels();

    std::shared_ptr<UILabel> titleLabel_;
    std::vector<std::shared_ptr<ZUNIconWithLabelView>> iconWithLabels_;
};
