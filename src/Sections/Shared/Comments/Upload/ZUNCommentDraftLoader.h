#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class ZUNImageUploader;

// A comment typed but not sent: one per user, target id, type and reply
// target (the parent comment's id; none and the empty text are one key).
// A plain record: whoever shares it does not change it any more.
class ZUNCommentDraftLoader : public NSObject {
public:
    ZUNCommentDraftLoader() = default;
    ~ZUNCommentDraftLoader() override;

    std::optional<std::string> userId;
    std::optional<std::string> targetId;
    std::optional<std::string> type;
    std::optional<std::string> parent;
    std::string content;
    std::vector<std::shared_ptr<ZUNImageUploader>> images;

    // A picture, or a text that is not only white space and line breaks.
    bool hasContent() const;
};
