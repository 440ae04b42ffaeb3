#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UITextView;

// The pop-up after a successful application whose answer carries a message:
// a coloured band with a white tick and the title, the message below in a
// scrolling area at most 130 points high (none for an empty message), and
// "好的", which closes it. Over the application delegate's window, dimmed;
// taps elsewhere do nothing. One pop-up at a time (current()). Main thread
// only.
class UncompletedResumeTipsView : public UIView {
public:
    // Null (nothing shown) without the application delegate's window.
    static std::shared_ptr<UncompletedResumeTipsView> showTips(const std::string& tips, const std::string& subTips);
    static std::shared_ptr<UncompletedResumeTipsView> current();

    explicit UncompletedResumeTipsView(CGRect frame);

    const std::string& tips() const { return tips_; }
    void setTips(std::string tips);
    const std::string& subTips() const { return subTips_; }
    void setSubTips(std::string subTips);
    // "tips_baigou" in the "lockpip" host, else "tips_baigou_kbtr".
    const std::shared_ptr<UIImage>& icon() const { return icon_; }

    const std::shared_ptr<UIView>& containerView() const { return container_; }
    const std::shared_ptr<UIView>& topBand() const { return band_; }
    const std::shared_ptr<UILabel>& titleLab() const { return titleLab_; }
    const std::shared_ptr<UITextView>& messageTv() const { return messageTv_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

    // Takes the current pop-up off the window.
    void onTouchClose();
    void layoutSubviews() override;

private:
    std::string tips_;
    std::string subTips_;
    std::shared_ptr<UIImage> icon_;
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIView> band_;
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> titleLab_;
    std::shared_ptr<UITextView> messageTv_;
    std::shared_ptr<UIButton> closeButton_;
};
