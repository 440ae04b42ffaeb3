#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UITableViewCell.h"

class UIImage;

// What an album row of the library picker answers: the album's poster, name
// and number of photos; optionally its row height and estimated height (none:
// the list takes 44).
class ZUNLibraryImageGroupTableViewCellProtocol {
public:
    virtual ~ZUNLibraryImageGroupTableViewCellProtocol() = default;
    virtual void setGroupPosterImage(std::shared_ptr<UIImage> image) = 0;
    virtual void setGroupName(const std::string& name) = 0;
    virtual void setGroupNumberOfImage(long count) = 0;
    virtual std::optional<CGFloat> heightForAutoLayout() const { return std::nullopt; }
    virtual std::optional<CGFloat> estimatedHeightForAutoLayout() const { return std::nullopt; }
};

// The plain album row: always the value-1 style (the name on the left, the
// number of photos on the right), the poster as its image. Main thread only.
class ZUNAPCGroupTableViewCell : public UITableViewCell, public ZUNLibraryImageGroupTableViewCellProtocol {
public:
    explicit ZUNAPCGroupTableViewCell(std::optional<std::string> reuseIdentifier = std::nullopt);

    void setGroupPosterImage(std::shared_ptr<UIImage> image) override;
    void setGroupName(const std::string& name) override;
    void setGroupNumberOfImage(long count) override;
};
