#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/Json.h"

class ZUNVideoItem;

// Video records of the video endpoints, read so that one odd field does not
// lose a video (or, in a list, the whole page): a text field ("_id", "cover",
// "play_url", "title", "desc", "type", "type_icon", "orientation", "source")
// holding anything but a text counts as absent. None for a value that is not
// a JSON object.
std::shared_ptr<ZUNVideoItem> ZUNVideoItemFromJSON(const Json& object);
// The records of an array, in order; elements that are not objects are left
// out. Empty for anything but an array.
std::vector<std::shared_ptr<ZUNVideoItem>> ZUNVideoItemsFromJSON(const Json& array);
