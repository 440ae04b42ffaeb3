#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Foundation/Json.h"

class ZUNGameForumPost;
class ZUNHTTPInterfaceSuccessResponseObject;

// What the post lists share of a page answer.

// Posts per page.
inline constexpr std::int64_t ZUNGameForumPostListSpan = 10;

// The "threads" of an answer as post records, in order; an array that does
// not map (or none) counts as an empty page.
std::vector<std::shared_ptr<ZUNGameForumPost>> ZUNGameForumPostListPosts(
    const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response);
