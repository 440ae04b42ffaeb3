#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZUNImageUploader;
class ZUNUserInfoModel;

// What a post row shows, whatever stands behind it: a published post
// (ZUNGameForumPostModel), a post still being sent or waiting to be sent
// again (ZUNGameForumPostModelUploader) or a draft (ZUNGameForumPostDraft).
// Read-only; each implementation documents its threads.
class ZUNGameForumPost {
public:
    virtual ~ZUNGameForumPost() = default;

    // The title as held: row heights read it for every row ahead.
    virtual const std::optional<std::string>& title() const = 0;
    virtual std::optional<std::string> content() const = 0;
    // The game whose forum holds (or will hold) the post.
    virtual std::optional<std::string> gameId() const = 0;
    // One uploader per image, in display order: remote images of a published
    // post, local or uploaded images of a pending post or draft.
    virtual std::vector<std::shared_ptr<ZUNImageUploader>> imageUploaders() const = 0;
    // Whether the post has any image; a row's height asks this of every row
    // ahead, so a published post answers it without making uploaders.
    virtual bool hasImages() const { return !imageUploaders().empty(); }
    // Flowers promised as the reward; 0 for none.
    virtual std::int64_t rewardFlowerCount() const = 0;
    // The author's profile (may be none).
    virtual std::shared_ptr<ZUNUserInfoModel> user() const = 0;
};
