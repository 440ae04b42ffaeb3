#pragma once

#include <memory>
#include <string>
#include <vector>

class ZUNImageUploader;

// A question draft held in memory: filled by the question composer, or by
// the question store from the one stored draft of a user and an area. Plain
// data; whoever holds it owns it (one thread at a time).
struct ZUNExpertHelpDraftLoader {
    std::vector<std::shared_ptr<ZUNImageUploader>> images;  // the picked pictures, in order
    std::string content;
    std::string helpId;
    std::string userId;
};
