#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

// A section header or footer that tables reuse by identifier. The table
// makes one (without identifier) for sections that only have a title.
class UITableViewHeaderFooterView : public UIView {
public:
    explicit UITableViewHeaderFooterView(std::optional<std::string> reuseIdentifier);

    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    std::shared_ptr<UILabel> textLabel();
    std::shared_ptr<UILabel> detailTextLabel();
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    std::optional<std::string> reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIView> backgroundView_;
};
