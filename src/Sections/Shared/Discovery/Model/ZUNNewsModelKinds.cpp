#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"

#include <nlohmann/json.hpp>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Model/JSONAdapter.h"

namespace {
constexpr const char* kArticleIdKeyPath = "entry.params.article_id";
}  // namespace

using JSONTransformers::textTransformer;

const JSONModelClass& ZUNTextNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNTextNewsModel>("ZUNTextNewsModel", &ZUNNewsModel::modelClass())
            .property("iconURL", &ZUNTextNewsModel::iconURL, std::string("icon"), textTransformer())
            .property("forumTitle", &ZUNTextNewsModel::forumTitle, std::string("forum_title"), textTransformer())
            .keyPath("identifier", kArticleIdKeyPath)
            .build();
    return cls;
}

const JSONModelClass& ZUNVoteNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNVoteNewsModel>("ZUNVoteNewsModel", &ZUNNewsModel::modelClass())
            .property("iconURL", &ZUNVoteNewsModel::iconURL, std::string("icon"), textTransformer())
            .keyPath("identifier", kArticleIdKeyPath)
            .build();
    return cls;
}

const JSONModelClass& ZUNTextGraphicNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNTextGraphicNewsModel>("ZUNTextGraphicNewsModel", &ZUNNewsModel::modelClass())
            .property("thumbURL", &ZUNTextGraphicNewsModel::thumbURL, std::string("cover"), textTransformer())
            .property("duration", &ZUNTextGraphicNewsModel::duration, std::string("duration"),
                      JSONTransformers::numberValueTransformer())
            .keyPath("identifier", kArticleIdKeyPath)
            .build();
    return cls;
}

const JSONModelClass& ZUNPKNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNPKNewsModel>("ZUNPKNewsModel", &ZUNTextGraphicNewsModel::modelClass()).build();
    return cls;
}

const JSONModelClass& ZUNExamNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNExamNewsModel>("ZUNExamNewsModel", &ZUNTextGraphicNewsModel::modelClass()).build();
    return cls;
}

const JSONModelClass& ZUNGameForumPostTextGraphicNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNGameForumPostTextGraphicNewsModel>("ZUNGameForumPostTextGraphicNewsModel",
                                                                    &ZUNTextGraphicNewsModel::modelClass())
            .property("forumTitle", &ZUNGameForumPostTextGraphicNewsModel::forumTitle, std::string("forum_title"),
                      textTransformer())
            .property("imageURLs", &ZUNGameForumPostTextGraphicNewsModel::imageURLs, std::string("images"),
                      JSONTransformers::textArrayTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNTextVideoNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNTextVideoNewsModel>("ZUNTextVideoNewsModel", &ZUNNewsModel::modelClass())
            .property("thumbURL", &ZUNTextVideoNewsModel::thumbURL, std::string("cover"), textTransformer())
            .property("duration", &ZUNTextVideoNewsModel::duration, std::string("duration"),
                      JSONTransformers::numberValueTransformer())
            .keyPath("identifier", kArticleIdKeyPath)
            .build();
    return cls;
}

CGFloat ZUNNewsModelGridTitleLabelHeight(const std::optional<std::string>& title) {
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    NSAttributeDictionary attributes;
    attributes.emplace(NSFontAttributeName, ZUNStyleSheet::currentStyleSheet()->fontOfBoldH3());
    return boundingRectWithSize(title.value_or(std::string()), CGSizeMake(W - ZUNStyleSheet::scaledLength(64), 0),
                                NSStringDrawingUsesLineFragmentOrigin, attributes)
        .size.height;
}

CGSize ZUNNewsModelGridCellSize(const std::optional<std::string>& title) {
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    CGFloat height = ZUNNewsModelGridTitleLabelHeight(title);
    for (const CGFloat n : {36.0, 20.0, 30.0, 20.0, 153.0, 36.0}) height += ZUNStyleSheet::scaledLength(n);
    return CGSizeMake(W, height);
}

const JSONModelClass& ZUNGalleryNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNGalleryNewsModel>("ZUNGalleryNewsModel", &ZUNNewsModel::modelClass())
            .property("gallery", &ZUNGalleryNewsModel::gallery, std::string("cover"),
                      JSONTransformers::textArrayTransformer())
            .property("commentCount", &ZUNGalleryNewsModel::commentCount, std::string("comment_count"),
                      JSONTransformers::countTransformer())
            .property("likeCount", &ZUNGalleryNewsModel::likeCount, std::string("like_count"),
                      JSONTransformers::countTransformer())
            .property("imageDescs", &ZUNGalleryNewsModel::imageDescs, std::string("images"),
                      JSONTransformers::arrayValueTransformer())
            .keyPath("identifier", "entry.params.album_id")
            .build();
    return cls;
}

const JSONModelClass& ZUNTextBannerNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNTextBannerNewsModel>("ZUNTextBannerNewsModel", &ZUNNewsModel::modelClass())
            .property("bannerURL", &ZUNTextBannerNewsModel::bannerURL, std::string("thumb"), textTransformer())
            .property("isTopic", &ZUNTextBannerNewsModel::isTopic, std::string("isTopic"),
                      JSONTransformers::booleanTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNLineupNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNLineupNewsModel>("ZUNLineupNewsModel", &ZUNNewsModel::modelClass())
            .keyPath("identifier", "entry.params.lineup_id")
            .build();
    return cls;
}

const JSONModelClass& ZUNActivityNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNActivityNewsModel>("ZUNActivityNewsModel", &ZUNNewsModel::modelClass())
            .property("cover", &ZUNActivityNewsModel::cover, std::string("cover"), textTransformer())
            .property("beginTime", &ZUNActivityNewsModel::beginTime, std::string("begin_time"),
                      JSONTransformers::integerValueTransformer())
            .property("endTime", &ZUNActivityNewsModel::endTime, std::string("end_time"),
                      JSONTransformers::integerValueTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNEncountNewsModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNEncountNewsModel>("ZUNEncountNewsModel", &ZUNNewsModel::modelClass())
            .property("avatar", &ZUNEncountNewsModel::avatar, std::string("avatar"), textTransformer())
            .property("detail", &ZUNEncountNewsModel::detail, std::string("desc"), textTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNRecommandExpertHelpNewModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNRecommandExpertHelpNewModel>("ZUNRecommandExpertHelpNewModel",
                                                              &ZUNNewsModel::modelClass())
            .property("detail", &ZUNRecommandExpertHelpNewModel::detail, std::string("desc"), textTransformer())
            .property("banner", &ZUNRecommandExpertHelpNewModel::banner, std::string("banner"), textTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNTabExpertHelpNewModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNTabExpertHelpNewModel>("ZUNTabExpertHelpNewModel", &ZUNNewsModel::modelClass())
            .property("detail", &ZUNTabExpertHelpNewModel::detail, std::string("desc"), textTransformer())
            .property("banner", &ZUNTabExpertHelpNewModel::banner, std::string("expert_avatar"), textTransformer())
            .build();
    return cls;
}
