#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCGroupTableViewCell.h"

class UIImage;
class UIImageView;
class UILabel;

// One album row: the square poster on the left, the name above the count
// ("%ld 相片") in the middle, a right arrow. Main thread.
class ZUNAPCAdaptorGroupTableViewCell : public UITableViewCell, public ZUNLibraryImageGroupTableViewCellProtocol {
public:
    explicit ZUNAPCAdaptorGroupTableViewCell(std::optional<std::string> reuseIdentifier = std::nullopt);

    void setGroupPosterImage(std::shared_ptr<UIImage> image) override;
    void setGroupName(const std::string& name) override;
    void setGroupNumberOfImage(long count) override;
    // round(W × 156 / 720).
    static CGFloat defaultHeight();
    std::optional<CGFloat> heightForAutoLayout() const override { return defaultHeight(); }
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& posterImageView() const { return posterImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& numberLabel() const { return numberLabel_; }

private:
    std::shared_ptr<UIImageView> posterImageView_;
    std::shared_ptr<UIView> centerGuideView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> numberLabel_;
    std::shared_ptr<UIImageView> indicatorImageView_;
};
