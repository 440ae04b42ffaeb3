#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class UIView;
class ZUNMyGiftModel;

// One gift pack: its icon (rounded, 10 pt), its name, its redemption code and
// a hollow "复制" button that copies the code shown to the general pasteboard
// and says "复制成功". Reuse identifier "ZUNMyGiftsTableViewCell". Main thread.
class ZUNMyGiftsTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNMyGiftsTableViewCell";
    static constexpr const char* kCopiedMessage = "复制成功";
    static constexpr const char* kButtonTitle = "复制";

    ZUNMyGiftsTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<UIButton>& downloadOrOpenButton() const { return downloadOrOpenButton_; }
    const std::vector<std::shared_ptr<UIView>>& separatorCoverViews() const { return separatorCoverViews_; }

    const std::shared_ptr<ZUNMyGiftModel>& giftModel() const { return giftModel_; }
    // Stores the pack and fills the cell; a pack without an icon address
    // leaves the icon as it was.
    void setGiftModel(std::shared_ptr<ZUNMyGiftModel> giftModel);
    // The button's action.
    void touchDownloadButton();

    void layoutSubviews() override;

private:
    void setup();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> descriptionLabel_;
    std::shared_ptr<UIButton> downloadOrOpenButton_;
    std::vector<std::shared_ptr<UIView>> separatorCoverViews_;
    std::shared_ptr<ZUNMyGiftModel> giftModel_;
};
