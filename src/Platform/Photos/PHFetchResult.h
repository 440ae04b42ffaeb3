#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Foundation/NSRange.h"

class PHAssetCollection;
enum class PHAssetMediaType : long;

// What an asset fetch asks for: the predicate "mediaType == %d" when
// mediaType is set, and one sort descriptor on "creationDate" when
// creationDateAscending is set (otherwise the order of what is fetched: the
// library's saving order, or an album's own order).
struct PHFetchOptions {
    std::optional<PHAssetMediaType> mediaType;
    std::optional<bool> creationDateAscending;
};

// The answer of one fetch (assets or asset collections): a snapshot that
// later library changes leave alone (PHChange tells what the fetch would
// answer now). An asset fetch remembers what it asked (the options and the
// collection, none for the whole library), so a change can be measured
// against it. A value; any thread.
template <class ObjectType>
class PHFetchResult {
public:
    using Object = std::shared_ptr<ObjectType>;

    PHFetchResult() = default;
    PHFetchResult(PHFetchOptions options, std::vector<Object> objects,
                  std::shared_ptr<PHAssetCollection> collection = nullptr)
        : options_(std::move(options)), objects_(std::move(objects)), collection_(std::move(collection)) {}

    std::size_t count() const { return objects_.size(); }
    // None out of range.
    Object objectAtIndex(std::size_t index) const { return index < objects_.size() ? objects_[index] : nullptr; }
    Object firstObject() const { return objectAtIndex(0); }
    Object lastObject() const { return objects_.empty() ? nullptr : objects_.back(); }
    bool containsObject(const Object& object) const { return indexOfObject(object) != NSNotFound; }
    // NSNotFound when absent.
    std::size_t indexOfObject(const Object& object) const {
        auto found = std::find(objects_.begin(), objects_.end(), object);
        return found == objects_.end() ? NSNotFound : static_cast<std::size_t>(found - objects_.begin());
    }
    // Calls block(object, index, stop) in order until it sets *stop.
    void enumerateObjectsUsingBlock(const std::function<void(const Object&, std::size_t, bool*)>& block) const {
        bool stop = false;
        for (std::size_t i = 0; i < objects_.size() && !stop; ++i) block(objects_[i], i, &stop);
    }
    const std::vector<Object>& objects() const { return objects_; }

    const PHFetchOptions& options() const { return options_; }
    // The collection an asset fetch looked in; none for the whole library.
    const std::shared_ptr<PHAssetCollection>& platformCollection() const { return collection_; }

private:
    PHFetchOptions options_;
    std::vector<Object> objects_;
    std::shared_ptr<PHAssetCollection> collection_;
};
