/*
 * Checks how picture URLs of the file service are rewritten: resized, stripped back to the
 * original, given alias arguments, or recognised as carrying an alias. The fixture sets the
 * deployment and the screen first, because both decide the results: the host says whether a URL is
 * touched, and the screen scale turns points into pixels. Foreign URLs and refused arguments must
 * come back exactly as they went in. Rewritten URLs are compared as whole strings, so a change in
 * parameter order or escaping fails here too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImageView.h"
#include "PlatformTest.h"

namespace {

class FilePickerImageURLTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        QWDSFilePickerConfig::setDeployment({"https://fp.example.com", "https://dev.test.example.net:8204"});
        // The scale of 2 is what makes a 100 by 50 point size come out as w/200/h/100 below.
        PlatformDevice::setScreen(CGSize{375, 667}, 2);
    }
    static NSURL url(const std::string& text) { return *NSURL::URLWithString(text); }
};

TEST_F(FilePickerImageURLTest, ResizedFormsFollowSizeModeAndQuality) {
    const NSURL image = url("https://img.fp.example.com/p/files/1.jpeg?fop=imageView/0/w/1/h/1/q/1#frag");
    // The old fop value is replaced, not added to, and the fragment goes. With no mode or quality
    // given, the result has mode 0 and quality 95.
    EXPECT_EQ(resizeImageURLWithSize(image, CGSize{100, 50}).absoluteString(),
              "https://img.fp.example.com/p/files/1.jpeg?fop=imageView/0/w/200/h/100/q/95");
    // Aspect fill is written as mode 1, and the quality is a fraction turned into percent: 0.5
    // becomes q/50.
    EXPECT_EQ(
        resizeImageURLWithSize(image, CGSize{100, 50}, UIViewContentModeScaleAspectFill, false, 0.5f).absoluteString(),
        "https://img.fp.example.com/p/files/1.jpeg?fop=imageView/1/w/200/h/100/q/50");
    PlatformDevice::setScreen(CGSize{414, 736}, 3);
    auto view = std::make_shared<UIImageView>(CGRect{{0, 0}, {100, 100}});
    view->setContentMode(UIViewContentModeScaleAspectFit);
    // Size and mode come from the view: 100 points at scale 3 give 300, and aspect fit is written
    // as mode 2.
    EXPECT_EQ(resizeImageURLWithPropertiesOfImageView(image, *view, 0.8f).absoluteString(),
              "https://img.fp.example.com/p/files/1.jpeg?fop=imageView/2/w/300/h/300/q/80");
    // Unchanged: another content mode, a zero size, a quality out of range.
    view->setContentMode(UIViewContentModeCenter);
    EXPECT_EQ(resizeImageURLWithPropertiesOfImageView(image, *view), image);
    // One zero side is enough to refuse the size, even though the height is 50.
    EXPECT_EQ(resizeImageURLWithSize(image, CGSize{0, 50}), image);
    EXPECT_EQ(resizeImageURLWithSize(image, CGSize{10, 10}, UIViewContentModeScaleAspectFit, true, 0.0f), image);
    EXPECT_EQ(resizeImageURLWithSize(image, CGSize{10, 10}, UIViewContentModeScaleAspectFit, true, 1.5f), image);
    EXPECT_EQ(fp_originalURL(image).absoluteString(), "https://img.fp.example.com/p/files/1.jpeg");
    EXPECT_EQ(fp_originalURL(std::string("https://dev.test.example.net:8204/a.jpeg?x=1")),
              "https://dev.test.example.net:8204/a.jpeg");
}

TEST_F(FilePickerImageURLTest, OtherHostsAndNonURLsPassThroughUnchanged) {
    const std::string other = "https://cdn.other.example.org/a.jpeg?fop=imageView/0/w/1/h/1/q/1";
    // The query looks like the file service's own, but the host is not in the deployment, and the
    // host decides.
    EXPECT_EQ(fp_originalURL(other), other);
    EXPECT_EQ(resizeImageURLWithSize(other, CGSize{10, 10}), other);
    EXPECT_EQ(aliasWithArguments(other, Json{{"style", "s"}}), other);
    EXPECT_EQ(fp_originalURL(std::string("not a url at all")), "not a url at all");
    EXPECT_EQ(fp_netloc(url("https://fp.example.com:8443/x")), "fp.example.com:8443");
    EXPECT_EQ(fp_netloc(url("https://fp.example.com/x")), "fp.example.com");
}

TEST_F(FilePickerImageURLTest, AliasArgumentsAreEscapedSoTheyCannotAddParameters) {
    const NSURL image = url("https://img.fp.example.com/p/1.jpeg?fop=imageView/0/w/2/h/2/q/9#top");
    // Without arguments even the fragment stays; with one, as next, the fragment is dropped and
    // the argument follows the old query.
    EXPECT_EQ(aliasWithArguments(image, Json::object()), image);
    EXPECT_EQ(aliasWithArguments(image, Json{{"style", "w200"}}).absoluteString(),
              "https://img.fp.example.com/p/1.jpeg?fop=imageView/0/w/2/h/2/q/9&style=w200");
    const NSURL plain = url("https://img.fp.example.com/p/1.jpeg");
    const NSURL hostile = aliasWithArguments(plain, Json{{"style", "a&token=x=y#f?g+h 中"}});
    // Each reserved character is percent-encoded, and 中 becomes its three UTF-8 bytes, E4 B8 AD.
    EXPECT_EQ(hostile.absoluteString(),
              "https://img.fp.example.com/p/1.jpeg?style=a%26token%3Dx%3Dy%23f%3Fg%2Bh%20%E4%B8%AD");
    const auto items = hostile.queryItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u) << "the value stays one parameter";
    EXPECT_EQ((*items)[0].value, "a&token=x=y#f?g+h 中");
    EXPECT_EQ(aliasWithArguments(plain, Json{{"n", 3}}).query(), "n=3");
}

TEST_F(FilePickerImageURLTest, AliasIsRecognisedByTheStyleItem) {
    // The item name is matched after unescaping, without regard to case or surrounding spaces.
    EXPECT_TRUE(zun_containsFilePickerAlias(url("https://a.example/x?q=1&%20Style%20=s")));
    EXPECT_FALSE(zun_containsFilePickerAlias(url("https://a.example/x?styles=1")));
    EXPECT_FALSE(zun_containsFilePickerAlias(url("https://a.example/x")));
    // On system version 7.1 the match is stricter: a plain style item counts, the padded and
    // capitalised one does not.
    PlatformDevice::setSystemVersion("7.1");
    EXPECT_TRUE(zun_containsFilePickerAlias(url("https://a.example/x?a=1&style=2")));
    EXPECT_FALSE(zun_containsFilePickerAlias(url("https://a.example/x?%20Style%20=s")));
}

}  // namespace
