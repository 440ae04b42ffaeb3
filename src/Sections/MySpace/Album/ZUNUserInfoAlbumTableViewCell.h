#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewCell.h"

class UIImageView;
class ZUNPrivateAlbumModel;

// The album row of the profile pages: the title on the left and, in front of
// the arrow, small squares of the album's photos. Six photos or fewer show in
// two rows of three with camera placeholders for the missing ones; more show
// the first three in one row and "等N个". Photos not uploaded yet show under a
// mask. The owner sets the hint while the album is empty and handles taps.
// Main thread only.
class ZUNUserInfoAlbumTableViewCell : public ZUNUserInfoTableViewCell {
public:
    using Items = std::vector<std::shared_ptr<ZUNPrivateAlbumModel>>;

    explicit ZUNUserInfoAlbumTableViewCell(UITableViewCellStyle style = UITableViewCellStyleValue1,
                                           std::optional<std::string> reuseIdentifier = std::nullopt);

    // Replaces the photos shown (and every slot of the previous list).
    void setShowedIcons(Items items);
    const Items& showedItems() const { return items_; }
    // The slot views, counted from the right; empty while no photo is shown.
    const std::vector<std::shared_ptr<UIImageView>>& iconViews() const { return iconViews_; }

    // 6 slots for 6 photos or fewer, 3 for more.
    static std::size_t getMaxCount(std::size_t itemCount) { return itemCount <= 6 ? 6 : 3; }
    static constexpr const char* kPlaceholderImage = "btn_takephoto_grey";

    // The icons of the user-info cell stay callable beside the photos' own setIcons.
    using ZUNUserInfoTableViewCell::setIcons;

private:
    void setIcons(const Items& items);
    void setupIconviews(const Items& items);
    void setImageView(const std::shared_ptr<UIImageView>& view, const std::shared_ptr<ZUNPrivateAlbumModel>& item);

    Items items_;
    std::vector<std::shared_ptr<UIImageView>> iconViews_;
};
