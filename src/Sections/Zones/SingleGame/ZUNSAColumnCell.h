#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "Sections/Shared/Discovery/View/ZUNDiscoveryCell.h"

class UIButton;
class UILabel;
class ZUNSAColumnItemModel;
class ZUNScaleImageButton;

// The zone page's row of column buttons: up to four picture buttons with a
// title under each, on a clear container pinned to the cell's edges. Made
// from its layout form (makeFromLayoutFile, reuse identifier
// "ZUNSAColumnCell"); built in code.
//
// Lengths are W × n / 720 for the screen width W, unrounded. A button is
// d = 110 n square, its top 46 n below the container's top. With four items
// or more, button 0 starts 14.2222… points from the leading edge and the
// buttons are (W − 4d − 28.4444…) / 3 apart (32 n and 64 n of a 320-point
// screen, the same on every screen); with one to three items the buttons are
// spread with equal gaps. Only the first four items show. Each title is 15
// points high, a quarter of the container wide, 3.5555… points under its
// button and centred on it.
//
// A button shows the item's picture (placeholder "btn_formation_normal");
// when it does not load, a title of imageNameDictionary picks a built-in
// picture "<name>_normal" (and "<name>_pressed" while pressed). A tap runs
// itemActionBlock with the button and its index. Selection and highlight of
// the collection leave the cell alone. Main thread only.
class ZUNSAColumnCell : public ZUNDiscoveryCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNSAColumnCell";
    static constexpr int kMaximumButtonCount = 4;

    explicit ZUNSAColumnCell(CGRect frame);

    // Takes a ZUNSAColumnModel; anything else shows nothing new.
    void updateInfo(const std::shared_ptr<NSObject>& info) override;

    // The four-button layout (also for any count above 3, and for none).
    void layoutButtons();
    void layoutSubViewsForButtonCount(long count);
    void setButtonImage(const std::shared_ptr<UIButton>& button, const std::shared_ptr<ZUNSAColumnItemModel>& model);
    // Built-in picture names by title.
    static const std::map<std::string, std::string>& imageNameDictionary();
    void itemButtonAction(const std::shared_ptr<UIControl>& button);

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<ZUNScaleImageButton>& buttonAtIndex(size_t index) const { return buttons_.at(index); }
    const std::shared_ptr<UILabel>& labelAtIndex(size_t index) const { return labels_.at(index); }

protected:
    void initCommon() override;

private:
    void setupView();
    void setButtonTag();
    void layoutLabels();

    std::shared_ptr<UIView> containerView_;
    std::array<std::shared_ptr<ZUNScaleImageButton>, kMaximumButtonCount> buttons_;
    std::array<std::shared_ptr<UILabel>, kMaximumButtonCount> labels_;
};
