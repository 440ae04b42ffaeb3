#include "Sections/Shared/Comments/Model/ZUNCommentConfigModel.h"

ZUNCommentConfigModel::~ZUNCommentConfigModel() = default;

const JSONModelClass& ZUNCommentConfigModel::modelClass() {
    using M = ZUNCommentConfigModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNCommentConfigModel", &ZUNServerConfigModel::modelClass())
            .property("interval", &M::interval, "interval")
            .property("intervalHint", &M::intervalHint, "interval_hint")
            .property("minimumCountToShowHotSection", &M::minimumCountToShowHotSection,
                      "minimum_count_to_show_hot_section")
            .property("maximumHotCount", &M::maximumHotCount, "maximum_hot_count")
            .property("minimumLikeCount", &M::minimumLikeCount, "minimum_like_count")
            .build();
    return cls;
}
