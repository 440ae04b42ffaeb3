#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class ZUNNewsModel;

// The article section of the single-game zone page: the news models of one
// article answer, held strongly, in the server's order.
class ZUNSANewsGroupModel : public NSObject {
public:
    explicit ZUNSANewsGroupModel(std::vector<std::shared_ptr<ZUNNewsModel>> newsItems)
        : newsItems(std::move(newsItems)) {}

    std::vector<std::shared_ptr<ZUNNewsModel>> newsItems;
};
