#include <gtest/gtest.h>

#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneShare/CorvaneShareData.h"

namespace {

NSData shareRecordsJPEG(std::size_t width, std::size_t height) {
    std::vector<uint8_t> rgba(width * height * 4, 0x80);
    auto image = UIImage::imageWithRGBAData(width, height, std::move(rgba));
    return *UIImageJPEGRepresentation(image, 0.9);
}

using CorvaneShareRecords = PlatformTest;

TEST_F(CorvaneShareRecords, ObjectMakesTheClassItIsCalledOnWithEveryFieldEmpty) {
    std::shared_ptr<CorvaneBaseMediaObject> page = CorvaneWebpageObject::object();
    ASSERT_NE(std::dynamic_pointer_cast<CorvaneWebpageObject>(page), nullptr);
    EXPECT_FALSE(page->objectID || page->title || page->desc || page->thumbnailData);
    EXPECT_FALSE(std::dynamic_pointer_cast<CorvaneWebpageObject>(page)->webpageUrl);
    std::shared_ptr<CorvaneBaseMediaObject> image = CorvaneImageObject::object();
    EXPECT_NE(std::dynamic_pointer_cast<CorvaneImageObject>(image), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CorvaneImageObject>(CorvaneBaseMediaObject::object()), nullptr);
}

TEST_F(CorvaneShareRecords, ImageDecodesOnlyRealImageBytes) {
    auto image = CorvaneImageObject::object();
    EXPECT_EQ(image->image(), nullptr);
    image->imageData = NSData{};
    EXPECT_EQ(image->image(), nullptr);
    image->imageData = dataFromString("not an image at all");
    EXPECT_EQ(image->image(), nullptr);
    image->imageData = shareRecordsJPEG(12, 7);
    ASSERT_NE(image->image(), nullptr);
    EXPECT_EQ(image->image()->pixelSize().width, 12);
    EXPECT_EQ(image->image()->pixelSize().height, 7);
}

TEST_F(CorvaneShareRecords, MessageFromContentKeepsOnlyWhatTheKindUses) {
    CorvaneShareContent content;
    content.text = "hello";
    content.title = "ignored title";
    content.imageData = dataFromString("bytes that a text share ignores");
    content.dataType = CorvaneShareDataTypeText;
    auto text = CorvaneShareData::messageFromContent(content);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->bText);
    EXPECT_EQ(text->text, "hello");
    EXPECT_EQ(text->mediaObject, nullptr);

    content.dataType = CorvaneShareDataTypeImage;
    content.thumbnailData = dataFromString("thumb");
    auto image = CorvaneShareData::messageFromContent(content);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->bText);
    EXPECT_EQ(image->text, "hello");
    auto imageObject = std::dynamic_pointer_cast<CorvaneImageObject>(image->mediaObject);
    ASSERT_NE(imageObject, nullptr);
    EXPECT_EQ(imageObject->imageData, content.imageData);
    EXPECT_EQ(imageObject->thumbnailData, content.thumbnailData);
    EXPECT_FALSE(imageObject->title);

    content.dataType = CorvaneShareDataTypeWebpage;
    content.desc = "about";
    content.webpageUrl = "https://example.com/page";
    auto page = CorvaneShareData::messageFromContent(content);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->bText);
    EXPECT_FALSE(page->text);
    auto pageObject = std::dynamic_pointer_cast<CorvaneWebpageObject>(page->mediaObject);
    ASSERT_NE(pageObject, nullptr);
    EXPECT_EQ(pageObject->title, "ignored title");
    EXPECT_EQ(pageObject->desc, "about");
    EXPECT_EQ(pageObject->thumbnailData, dataFromString("thumb"));
    EXPECT_EQ(pageObject->webpageUrl, "https://example.com/page");

    content.dataType = 3;
    EXPECT_EQ(CorvaneShareData::messageFromContent(content), nullptr);
}

}  // namespace
