#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"

class UIImage;

// The kinds of feed article, one per row of the style table of ZUNNewsModel.
// Each adds its fields to its parent's map; wrongly typed values count as
// missing, as in ZUNNewsModel.h. Where a kind reads `identifier` from a key
// path into its entry ("entry.params.article_id"), a top-level "identifier"
// is ignored, and a missing "entry" or "params", or one that is not an
// object, leaves it none (the article stays in its feed).

// "text", "forum-thread-text" and every style the table does not know.
class ZUNTextNewsModel : public ZUNNewsModel {
public:
    std::optional<std::string> iconURL;     // "icon"
    std::optional<std::string> forumTitle;  // "forum_title"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "vote".
class ZUNVoteNewsModel : public ZUNNewsModel {
public:
    std::optional<std::string> iconURL;  // "icon"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "graphic"; parent of the "pk", "exam" and "forum-thread-graphic" kinds.
class ZUNTextGraphicNewsModel : public ZUNNewsModel {
public:
    std::optional<std::string> thumbURL;  // "cover"
    Json duration;                        // "duration": a number, else null

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "pk": a two-sided debate; no fields of its own.
class ZUNPKNewsModel : public ZUNTextGraphicNewsModel {
public:
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "exam": a question article; no fields of its own.
class ZUNExamNewsModel : public ZUNTextGraphicNewsModel {
public:
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "forum-thread-graphic": a forum post with pictures.
class ZUNGameForumPostTextGraphicNewsModel : public ZUNTextGraphicNewsModel {
public:
    std::optional<std::string> forumTitle;  // "forum_title"
    std::vector<std::string> imageURLs;     // "images" (its texts)

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "video".
class ZUNTextVideoNewsModel : public ZUNNewsModel {
public:
    std::optional<std::string> thumbURL;  // "cover"
    Json duration;                        // "duration": a number, else null

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The cell of a topic or album item on the zone page's grid, W the screen
// width: W wide, titleLabelHeight + the fixed design lengths of the cell high.
// The title is measured in the base sheet's bold H3 at W − scaled 64, on
// unlimited lines, and not rounded. Main thread.
CGSize ZUNNewsModelGridCellSize(const std::optional<std::string>& title);
CGFloat ZUNNewsModelGridTitleLabelHeight(const std::optional<std::string>& title);

// "album": identifier from "entry.params.album_id".
class ZUNGalleryNewsModel : public ZUNNewsModel {
public:
    std::vector<std::string> gallery;  // "cover": the cover pictures' addresses, in order
    std::uint64_t commentCount = 0;    // "comment_count"
    std::uint64_t likeCount = 0;       // "like_count"
    Json imageDescs;                   // "images": an array (its count is the picture count), else null
    // The first cover picture once the album grid has loaded it (never from JSON).
    std::shared_ptr<UIImage> thumbnailImage;

    CGSize cellSize() const { return ZUNNewsModelGridCellSize(title); }
    CGFloat titleLabelHeight() const { return ZUNNewsModelGridTitleLabelHeight(title); }

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "topic".
class ZUNTextBannerNewsModel : public ZUNNewsModel {
public:
    std::optional<std::string> bannerURL;  // "thumb"
    bool isTopic = false;                  // "isTopic"

    CGSize cellSize() const { return ZUNNewsModelGridCellSize(title); }
    CGFloat titleLabelHeight() const { return ZUNNewsModelGridTitleLabelHeight(title); }

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "lineup_g10", "lineup_g3", "lineup_l10": identifier from "entry.params.lineup_id".
class ZUNLineupNewsModel : public ZUNNewsModel {
public:
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "activity": identifier from the top-level "identifier".
class ZUNActivityNewsModel : public ZUNNewsModel {
public:
    std::optional<std::string> cover;  // "cover"
    std::int64_t beginTime = 0;        // "begin_time", server seconds as sent
    std::int64_t endTime = 0;          // "end_time"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "encounter": identifier from the top-level "identifier"; `detail` comes
// from "desc" while the inherited `desc` keeps "abstract".
class ZUNEncountNewsModel : public ZUNNewsModel {
public:
    std::optional<std::string> avatar;  // "avatar"
    std::optional<std::string> detail;  // "desc"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "recommended-expert-help".
class ZUNRecommandExpertHelpNewModel : public ZUNNewsModel {
public:
    std::optional<std::string> detail;  // "desc"
    std::optional<std::string> banner;  // "banner": the round picture

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// "tab-expert-help".
class ZUNTabExpertHelpNewModel : public ZUNNewsModel {
public:
    std::optional<std::string> detail;  // "desc"
    std::optional<std::string> banner;  // "expert_avatar": the round picture

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
