#include <gtest/gtest.h>

#include "../../../General/Media/MediaTestSupport.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"

namespace {

class MediaEntryControlTest : public PlatformTest {};

TEST_F(MediaEntryControlTest, VideoShowsItsPlaySymbolAndPhotoNever) {
    struct Case {
        std::uint8_t type;
        bool symbol;
        const char* highlightedImage;  // null: the symbol's image stays
    };
    const Case cases[] = {{0, true, "btn_play_big_pressed"}, {1, false, nullptr}, {7, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto control = std::make_shared<ZUNMediaEntryControl>(CGRect{{0, 0}, {200, 120}});
        control->setup();
        control->setType(c.type);
        control->layoutIfNeeded();
        EXPECT_EQ(control->videoIndicatorImageView()->isHidden(), !c.symbol);
        EXPECT_EQ(control->videoIndicatorlayer()->isHidden(), !c.symbol);
        const auto before = control->videoIndicatorImageView()->image();
        control->setHighlighted(true);
        EXPECT_FALSE(control->highlightLayer()->isHidden());
        if (c.highlightedImage) {
            EXPECT_EQ(control->videoIndicatorImageView()->image(), UIImage::imageNamed(c.highlightedImage));
        } else {
            EXPECT_EQ(control->videoIndicatorImageView()->image(), before);
        }
        control->setHighlighted(false);
        EXPECT_TRUE(control->highlightLayer()->isHidden());
    }
}

TEST_F(MediaEntryControlTest, CoverAndNote) {
    auto control = std::make_shared<ZUNMediaEntryControl>(CGRect{{0, 0}, {200, 120}});
    control->setup();
    control->setImageURL(NSURL::URLWithString("http://127.0.0.1:9/never.png"));  // a port nothing listens on
    ASSERT_TRUE(settle([] { return true; }));                                    // the load has failed
    EXPECT_FALSE(control->hasImage());
    EXPECT_FALSE(control->currentCoverImage()) << "the placeholder is no cover";
    auto picture = mediaTestImage(40, 30);
    control->setImage(picture);
    EXPECT_EQ(control->currentCoverImage(), picture);
    control->setNote(std::string("3张"));
    control->layoutIfNeeded();
    EXPECT_EQ(control->note(), "3张");
    const CGRect note = control->noteLabel()->frame();
    EXPECT_EQ(CGRectGetMaxX(note), 192);
    EXPECT_EQ(CGRectGetMaxY(note), 112);
}

}  // namespace
