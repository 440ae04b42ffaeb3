#include "Sections/Shared/Comments/ViewController/ZUNCommentListManager.h"

#include <algorithm>

#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIView.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"

namespace {

std::shared_ptr<ZUNCommentTableViewRowData> wrapCommentItem(const std::shared_ptr<NSObject>& item) {
    if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
        return std::make_shared<ZUNCommentModelTableViewData>(model);
    }
    if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
        return std::make_shared<ZUNCommentModelUploaderTableViewData>(uploader);
    }
    return std::make_shared<ZUNCommentTableViewRowData>();
}

}  // namespace

ZUNCommentModelTableViewData::ZUNCommentModelTableViewData(std::shared_ptr<ZUNCommentModel> model)
    : ZUNCommentTableViewRowData(model), commentModel(std::move(model)) {}

ZUNCommentModelUploaderTableViewData::ZUNCommentModelUploaderTableViewData(
    std::shared_ptr<ZUNCommentModelUploader> uploader)
    : ZUNCommentTableViewRowData(uploader), commentModelUploader(std::move(uploader)) {}

ZUNCommentTableViewSectionData::~ZUNCommentTableViewSectionData() {
    if (firstCellIndicatorView) firstCellIndicatorView->removeFromSuperview();
}

const std::vector<std::shared_ptr<ZUNImageUploader>>& ZUNCommentTableViewRowData::pictureUploadersFor(
    std::size_t slot, const std::vector<std::string>& addresses, std::vector<std::shared_ptr<ZUNImageUploader>>& made) {
    if (pictureUploaders) {
        const auto& kept = (*pictureUploaders)[slot];
        if (!kept.addresses.empty() && kept.addresses == addresses) return kept.uploaders;
    }
    made.clear();
    made.reserve(addresses.size());
    bool remote = true;
    for (const auto& address : addresses) {
        auto url = NSURL::URLWithString(address);
        remote = remote && url && !url->isFileURL();
        made.push_back(ZUNImageUploader::initWithURL(url));
    }
    if (!remote || addresses.empty()) {
        if (pictureUploaders) (*pictureUploaders)[slot] = {};
        return made;
    }
    if (!pictureUploaders) pictureUploaders = std::make_unique<std::array<PictureUploaders, 2>>();
    auto& kept = (*pictureUploaders)[slot];
    kept.addresses = addresses;
    kept.uploaders = std::move(made);
    return kept.uploaders;
}

bool ZUNCommentListManager::sameItem(const std::shared_ptr<NSObject>& a, const std::shared_ptr<NSObject>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    auto commentA = std::dynamic_pointer_cast<ZUNCommentModel>(a);
    auto commentB = std::dynamic_pointer_cast<ZUNCommentModel>(b);
    if (commentA && commentB) return *commentA == *commentB;
    auto uploaderA = std::dynamic_pointer_cast<ZUNCommentModelUploader>(a);
    auto uploaderB = std::dynamic_pointer_cast<ZUNCommentModelUploader>(b);
    return uploaderA && uploaderB && uploaderA->isEqualToCommentModelUploader(*uploaderB);
}

// MARK: Sections

ZUNCommentTableViewSectionData* ZUNCommentListManager::section(const std::string& name) const {
    for (auto& section : sections_) {
        if (section->name == name) return section.get();
    }
    return nullptr;
}

NSInteger ZUNCommentListManager::addSectionWithName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto existing = sectionWithName(name)) return *existing;
    sections_.push_back(std::make_unique<ZUNCommentTableViewSectionData>(name));
    return static_cast<NSInteger>(sections_.size()) - 1;
}

std::optional<NSInteger> ZUNCommentListManager::sectionWithName(const std::string& name) const {
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i]->name == name) return static_cast<NSInteger>(i);
    }
    return std::nullopt;
}

std::string ZUNCommentListManager::nameWithSection(NSInteger index) const {
    return sections_.at(static_cast<size_t>(index))->name;
}

std::optional<ZUNCommentListManager::Items> ZUNCommentListManager::dataInSection(const std::string& name) const {
    auto* data = section(name);
    if (!data) return std::nullopt;
    Items items;
    for (auto& row : data->commentModelOrUploaders) items.push_back(row->item());
    return items;
}

bool ZUNCommentListManager::isEmpty() const {
    return std::all_of(sections_.begin(), sections_.end(),
                       [](const auto& section) { return section->commentModelOrUploaders.empty(); });
}

std::pair<NSInteger, NSInteger> ZUNCommentListManager::rowsBeforeAndAfter(NSIndexPath path) const {
    NSInteger before = path.row, after = -path.row - 1;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const auto count = static_cast<NSInteger>(sections_[i]->commentModelOrUploaders.size());
        if (static_cast<NSInteger>(i) < path.section) {
            before += count;
        } else {
            after += count;
        }
    }
    return {before, after};
}

// MARK: Rows

std::optional<ZUNCommentListManager::IndexSet> ZUNCommentListManager::insertData(const Items& items,
                                                                                 const IndexSet& indexes,
                                                                                 const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto* data = section(name);
    if (!data) return std::nullopt;
    const auto before = *dataInSection(name);
    IndexSet recorded;
    std::vector<std::pair<NSInteger, std::shared_ptr<NSObject>>> kept;
    auto index = indexes.begin();
    NSInteger skipped = 0;
    for (const auto& item : items) {
        if (index == indexes.end()) break;
        const bool present =
            std::any_of(before.begin(), before.end(), [&](const auto& other) { return sameItem(item, other); });
        if (present) {
            ++skipped;
        } else {
            kept.emplace_back(*index - skipped, item);
            recorded.insert(*index - skipped);
        }
        ++index;
    }
    auto& rows = data->commentModelOrUploaders;
    for (const auto& [at, item] : kept) {
        const auto position = std::min<size_t>(static_cast<size_t>(std::max<NSInteger>(at, 0)), rows.size());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), wrapCommentItem(item));
    }
    return recorded;
}

std::optional<ZUNCommentListManager::IndexSet> ZUNCommentListManager::removeData(const Items& items,
                                                                                 const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto* data = section(name);
    if (!data) return std::nullopt;
    auto& rows = data->commentModelOrUploaders;
    IndexSet found;
    for (const auto& item : items) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (sameItem(rows[i]->item(), item)) {
                found.insert(static_cast<NSInteger>(i));
                break;
            }
        }
    }
    for (auto it = found.rbegin(); it != found.rend(); ++it) rows.erase(rows.begin() + *it);
    return found;
}

bool ZUNCommentListManager::clearSection(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto* data = section(name);
    if (!data) return false;
    for (auto& row : data->commentModelOrUploaders) {
        if (auto upload = std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(row)) {
            upload->commentModelUploader->success = nullptr;
            upload->commentModelUploader->failure = nullptr;
        }
    }
    data->commentModelOrUploaders.clear();
    return true;
}

std::optional<NSIndexPath> ZUNCommentListManager::indexPathForData(const std::shared_ptr<NSObject>& item,
                                                                   const std::string& name) const {
    auto index = sectionWithName(name);
    if (!index) return std::nullopt;
    auto row = rowOfData(item, *index);
    if (!row) return std::nullopt;
    return NSIndexPath{*index, *row};
}

std::optional<NSInteger> ZUNCommentListManager::rowOfData(const std::shared_ptr<NSObject>& item,
                                                          NSInteger section) const {
    if (section < 0 || section >= static_cast<NSInteger>(sections_.size())) return std::nullopt;
    const auto& rows = sections_[static_cast<size_t>(section)]->commentModelOrUploaders;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (sameItem(rows[i]->item(), item)) return static_cast<NSInteger>(i);
    }
    return std::nullopt;
}

ZUNCommentTableViewRowData* ZUNCommentListManager::rowAtIndexPath(NSIndexPath path) const {
    if (path.section < 0 || path.section >= static_cast<NSInteger>(sections_.size())) return nullptr;
    const auto& rows = sections_[static_cast<size_t>(path.section)]->commentModelOrUploaders;
    if (path.row < 0 || path.row >= static_cast<NSInteger>(rows.size())) return nullptr;
    return rows[static_cast<size_t>(path.row)].get();
}

std::shared_ptr<NSObject> ZUNCommentListManager::modelAtIndexPath(NSIndexPath path) const {
    const auto* row = rowAtIndexPath(path);
    return row ? row->item() : nullptr;
}

std::shared_ptr<ZUNCommentModel> ZUNCommentListManager::commentAtIndexPath(NSIndexPath path) const {
    const auto* row = dynamic_cast<const ZUNCommentModelTableViewData*>(rowAtIndexPath(path));
    return row ? row->commentModel : nullptr;
}

std::vector<NSIndexPath> ZUNCommentListManager::indexPathsEqualToModel(
    const std::shared_ptr<ZUNCommentModel>& model) const {
    std::vector<NSIndexPath> paths;
    if (!model) return paths;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const auto& rows = sections_[s]->commentModelOrUploaders;
        for (size_t r = 0; r < rows.size(); ++r) {
            auto row = std::dynamic_pointer_cast<ZUNCommentModelTableViewData>(rows[r]);
            if (row && row->commentModel && *row->commentModel == *model) {
                paths.push_back(NSIndexPath{static_cast<NSInteger>(s), static_cast<NSInteger>(r)});
            }
        }
    }
    return paths;
}

std::vector<NSIndexPath> ZUNCommentListManager::setLikeForModel(const std::shared_ptr<ZUNCommentModel>& model,
                                                                bool liked, std::int64_t count,
                                                                std::optional<bool> disableLike) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto paths = indexPathsEqualToModel(model);
    for (const auto& path : paths) {
        auto comment = commentAtIndexPath(path);
        comment->haveLiked = liked;
        comment->setLikeCount(count);
        if (disableLike) comment->canNotBeLiked = *disableLike;
    }
    return paths;
}

// MARK: Deletion and uploads

ZUNCommentListManager::Deletion ZUNCommentListManager::deleteComment(const std::string& identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    Deletion deletion;
    auto quotes = [&identifier](const std::shared_ptr<ZUNCommentModel>& parent) {
        return parent && parent->identifier == identifier;
    };
    for (size_t s = 0; s < sections_.size(); ++s) {
        auto& rows = sections_[s]->commentModelOrUploaders;
        std::vector<size_t> gone;
        for (size_t r = 0; r < rows.size(); ++r) {
            const NSIndexPath path{static_cast<NSInteger>(s), static_cast<NSInteger>(r)};
            if (auto row = std::dynamic_pointer_cast<ZUNCommentModelTableViewData>(rows[r])) {
                if (row->commentModel->identifier == identifier) {
                    gone.push_back(r);
                    deletion.deleted.push_back(path);
                } else if (quotes(row->commentModel->parent)) {
                    row->commentModel->parent = nullptr;
                    row->clearCache();
                    deletion.reloaded.push_back(path);
                }
            } else if (auto upload = std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(rows[r])) {
                if (quotes(upload->commentModelUploader->parent)) {
                    upload->commentModelUploader->parent = nullptr;
                    upload->clearCache();
                    deletion.reloaded.push_back(path);
                }
            }
        }
        for (auto it = gone.rbegin(); it != gone.rend(); ++it)
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    return deletion;
}

std::optional<ZUNCommentListManager::Replacement> ZUNCommentListManager::replaceUploader(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader, const std::shared_ptr<ZUNCommentModel>& comment,
    const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!indexPathForData(uploader, name) || !comment) return std::nullopt;
    const auto& rows = section(name)->commentModelOrUploaders;
    NSInteger pending = 0;
    while (pending < static_cast<NSInteger>(rows.size()) &&
           std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(rows[static_cast<size_t>(pending)])) {
        ++pending;
    }
    Replacement replacement;
    replacement.removed = *removeData({uploader}, name);
    replacement.inserted = *insertData({comment}, {std::max<NSInteger>(pending - 1, 0)}, name);
    return replacement;
}

std::vector<std::shared_ptr<ZUNCommentModelUploader>> ZUNCommentListManager::pendingUploaders() const {
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> uploaders;
    for (auto& section : sections_) {
        for (auto& row : section->commentModelOrUploaders) {
            if (auto upload = std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(row))
                uploaders.push_back(upload->commentModelUploader);
        }
    }
    return uploaders;
}
