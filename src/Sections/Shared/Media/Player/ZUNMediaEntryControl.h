#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIControl.h"

class CALayer;
class UIImage;
class UIImageView;
class UILabel;

// A tappable cover standing for a video (type 0: a dimming layer and a play
// symbol over it) or a photo (any other type), with an optional note in its
// lower right corner and a pressed mask while touched. Pages react to its
// touch events themselves. From bottom to top: cover, note, pressed mask,
// dimming layer, play symbol. Main thread only.
class ZUNMediaEntryControl : public UIControl {
public:
    explicit ZUNMediaEntryControl(CGRect frame = CGRect{});
    // createComponents; call once after making the control.
    void setup();

    std::uint8_t type() const { return type_; }
    void setType(std::uint8_t type);
    const std::optional<NSURL>& imageURL() const { return imageURL_; }
    // Loads the cover behind the light placeholder (size class 1).
    void setImageURL(const std::optional<NSURL>& url);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    std::optional<std::string> note() const;
    void setNote(const std::optional<std::string>& note);
    bool hasImage() const { return hasImage_; }
    // The cover shown, null while only the placeholder shows.
    std::shared_ptr<UIImage> currentCoverImage() const;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& noteLabel() const { return noteLabel_; }
    const std::shared_ptr<CALayer>& highlightLayer() const { return highlightLayer_; }
    const std::shared_ptr<CALayer>& videoIndicatorlayer() const { return videoIndicatorlayer_; }
    const std::shared_ptr<UIImageView>& videoIndicatorImageView() const { return videoIndicatorImageView_; }

    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

private:
    std::uint8_t type_ = 0;
    std::optional<NSURL> imageURL_;
    std::shared_ptr<UIImage> image_;
    bool hasImage_ = false;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> noteLabel_;
    std::shared_ptr<CALayer> highlightLayer_;
    std::shared_ptr<CALayer> videoIndicatorlayer_;
    std::shared_ptr<UIImageView> videoIndicatorImageView_;
};
