/*
 * Checks how an album row lays out its photos: six slots in two rows for up to six photos, three
 * slots and a count text from seven on, none for an empty list. One helper builds the photos, a
 * second puts them in a laid-out row, and two predicates judge a slot by its image and its
 * subviews. Slots are numbered from the right, so the first photo sits in slot 2.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumTableViewCell.h"

namespace {

using Row = ZUNUserInfoAlbumTableViewCell;

class AlbumRowTest : public PlatformTest {
protected:
    // n photos; those listed in `pending` are not uploaded yet (local pictures).
    static Row::Items items(std::size_t n, std::vector<std::size_t> pending = {}) {
        Row::Items out;
        for (std::size_t i = 0; i < n; ++i) {
            auto item = std::make_shared<ZUNPrivateAlbumModel>();
            item->icon = "http://127.0.0.1:9/album/" + std::to_string(i + 1) + ".jpg";
            // Positions in `pending` start at 0 while the picture names start at 1, so {0, 2}
            // marks photos 1 and 3. A position of n or more matches nothing.
            for (auto p : pending) {
                if (p == i) {
                    item->state = ZUNPrivateAlbumModel::Uploading;
                    item->image = UIImage::imageWithRGBAData(4, 4, std::vector<uint8_t>(4 * 4 * 4, 90));
                }
            }
            out.push_back(item);
        }
        return out;
    }
    std::shared_ptr<Row> shown(const Row::Items& list) {
        auto row = std::make_shared<Row>();
        row->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 100));
        row->setShowedIcons(list);
        row->layoutIfNeeded();
        return row;
    }
    static bool placeholder(const std::shared_ptr<UIImageView>& slot) {
        // Shared pointers compare by address, so this holds only while imageNamed hands out one
        // object per name. A slot without an image is not a placeholder.
        return slot->image() && slot->image() == UIImage::imageNamed(Row::kPlaceholderImage);
    }
    static bool masked(const std::shared_ptr<UIImageView>& slot) { return !slot->subviews().empty(); }
};

TEST_F(AlbumRowTest, SlotsPlaceholdersAndTheCountFollowTheNumberOfPhotos) {
    struct Case {
        std::size_t photos;
        std::size_t slots;
        std::vector<bool> placeholders;  // by slot, counted from the right
        // nullopt leaves the label unchecked; it does not claim an empty label.
        std::optional<std::string> count;
    };
    // With 4 photos the top row, slots 2 to 0, is full and the fourth takes slot 5, the left end
    // of the lower row; slots 3 and 4 stay placeholders.
    const Case cases[] = {
        {1, 6, {true, true, false, true, true, true}, std::nullopt},
        {4, 6, {false, false, false, true, true, false}, std::nullopt},
        {6, 6, {false, false, false, false, false, false}, std::nullopt},
        {7, 3, {false, false, false}, "等7个"},
        {50, 3, {false, false, false}, "等50个"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photos);
        auto row = shown(items(c.photos));
        // A wrong size ends the test here, because the loop below indexes by the expected count.
        ASSERT_EQ(row->iconViews().size(), c.slots);
        for (std::size_t s = 0; s < c.slots; ++s) EXPECT_EQ(placeholder(row->iconViews()[s]), c.placeholders[s]) << s;
        if (c.count) {
            EXPECT_EQ(row->detailTextLabel()->text(), c.count);
        }
        // Two rows read from the left: the top row's left slot is the first photo.
        if (c.slots == 6) {
            EXPECT_LT(row->iconViews()[2]->frame().origin.x, row->iconViews()[0]->frame().origin.x);
            EXPECT_GT(row->iconViews()[3]->frame().origin.y, row->iconViews()[0]->frame().origin.y);
        } else {
            EXPECT_EQ(row->iconViews()[0]->frame().origin.y, row->iconViews()[2]->frame().origin.y);
        }
    }
}

TEST_F(AlbumRowTest, PhotosNotUploadedShowUnderAMaskAndANewListReplacesEverySlot) {
    // Items 1 and 3 pending: slot 2 shows item 1, slot 0 item 3.
    auto row = shown(items(3, {0, 2}));
    ASSERT_EQ(row->iconViews().size(), 6u);
    EXPECT_TRUE(masked(row->iconViews()[2]));
    EXPECT_FALSE(masked(row->iconViews()[1]));
    EXPECT_TRUE(masked(row->iconViews()[0]));
    EXPECT_FALSE(masked(row->iconViews()[3])) << "a placeholder has no mask";

    // Copying the pointers keeps the old views alive, so their superview can still be read once
    // the row has dropped them.
    const auto before = row->iconViews();
    row->setShowedIcons(items(8));
    ASSERT_EQ(row->iconViews().size(), 3u);
    for (const auto& old : before) EXPECT_EQ(old->superview(), nullptr);
    row->setShowedIcons({});
    // No photos gives no slots at all, whereas one photo still gives six.
    EXPECT_TRUE(row->iconViews().empty());
    for (const auto& view : row->contentView()->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<UIImageView>(view) &&
                     placeholder(std::dynamic_pointer_cast<UIImageView>(view)));
}

}  // namespace
