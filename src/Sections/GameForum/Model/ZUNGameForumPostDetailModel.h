#pragma once

#include <memory>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"

// The post as the detail request sends it: every field of the post record,
// and the image sizes, the share payload and the current user's like and
// bookmark.
//
// JSON besides the post record's: "images.width" and "images.height" (one
// number per entry of images, 0 where the server gave none), "share_data",
// "have_liked", "have_bookmarked" (the boolean value of whatever comes).
class ZUNGameForumPostDetailModel : public ZUNGameForumPostModel {
public:
    bool haveLiked = false;       // "have_liked"
    bool haveBookmarked = false;  // "have_bookmarked"

    ZUNGameForumPostDetailModel() = default;
    ZUNGameForumPostDetailModel(const ZUNGameForumPostDetailModel&) = default;
    ~ZUNGameForumPostDetailModel() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    static std::shared_ptr<ZUNGameForumPostDetailModel> modelFromJSON(const Json& dictionary,
                                                                      NSErrorPtr* error = nullptr);

    // Image sizes as the server gives them, one per entry of images.
    const std::vector<double>& widths() const { return widths_; }
    const std::vector<double>& heights() const { return heights_; }
    // The share payload handed to the share action (an object, or null).
    const Json& shareData() const { return shareData_; }

    // The size of image `index`; 0×0 where the server gave none (also past
    // the end of either list).
    double widthAtIndex(std::size_t index) const;
    double heightAtIndex(std::size_t index) const;

    void modelDidReadJSON() override;

private:
    Json imageObjects_;  // "images" as received; the sizes are read from it
    std::vector<double> widths_;
    std::vector<double> heights_;
    Json shareData_;  // "share_data"
};
