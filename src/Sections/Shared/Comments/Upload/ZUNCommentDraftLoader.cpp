#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"

#include "Platform/Foundation/NSStringUnicode.h"

ZUNCommentDraftLoader::~ZUNCommentDraftLoader() = default;

bool ZUNCommentDraftLoader::hasContent() const {
    return !images.empty() || !stringByTrimmingWhitespaceAndNewlines(content).empty();
}
