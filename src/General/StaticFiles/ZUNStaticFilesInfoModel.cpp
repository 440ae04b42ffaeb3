#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/PlatformFolderHandle.h"
#include "Support/Model/JSONAdapter.h"

ZUNStaticFilesInfoModel::~ZUNStaticFilesInfoModel() = default;

const JSONModelClass& ZUNStaticFilesInfoModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNStaticFilesInfoModel>("ZUNStaticFilesInfoModel", &ZUNBaseModel::modelClass())
            .property("packageVersion", &ZUNStaticFilesInfoModel::packageVersion, "version")
            .property("files", &ZUNStaticFilesInfoModel::files)
            .build();
    return cls;
}

std::shared_ptr<ZUNStaticFilesInfoModel> ZUNStaticFilesInfoModel::modelWithDictionary(const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNStaticFilesInfoModel>(dictionary);
}

namespace {

std::vector<const ZUNStaticFilesInfoFileModel*> sortedByPath(
    const std::vector<std::shared_ptr<ZUNStaticFilesInfoFileModel>>& files) {
    std::vector<const ZUNStaticFilesInfoFileModel*> sorted;
    sorted.reserve(files.size());
    for (const auto& file : files) {
        if (file) sorted.push_back(file.get());
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->path < b->path; });
    return sorted;
}

}  // namespace

ZUNStaticFilesInfoModel::Differences ZUNStaticFilesInfoModel::differentFilesPathWithOtherStaticFilesInfoModel(
    const ZUNStaticFilesInfoModel& other) const {
    return differentFilesPathWithOtherStaticFilesInfoModel(other, ZUNStaticFilesManager::manager()->path());
}

ZUNStaticFilesInfoModel::Differences ZUNStaticFilesInfoModel::differentFilesPathWithOtherStaticFilesInfoModel(
    const ZUNStaticFilesInfoModel& other, const std::string& installedRoot) const {
    const auto installed = sortedByPath(files);
    const auto offered = sortedByPath(other.files);
    const PlatformFolderHandle root(installedRoot);
    std::optional<std::unordered_set<std::string>> present;  // what the installed tree holds, read once
    Differences differences;
    std::size_t i = 0, j = 0;
    while (i < installed.size() || j < offered.size()) {
        if (j == offered.size() || (i < installed.size() && installed[i]->path < offered[j]->path)) {
            differences[installed[i++]->path] = ZUNStaticFileStatusFileDelete;
        } else if (i == installed.size() || installed[i]->path > offered[j]->path) {
            differences[offered[j++]->path] = ZUNStaticFileStatusFileAdd;
        } else {
            const auto& mine = installed[i++]->digest;
            const auto* theirs = offered[j++];
            if (mine && theirs->digest && *mine == *theirs->digest) {
                if (!present) present = root.filesAndFoldersBelow();
                // A path the listing does not hold as written ("./a", a link) is looked up.
                const bool there = present->count(theirs->path) || root.exists(theirs->path);
                differences[theirs->path] = there ? ZUNStaticFileStatusFileSame : ZUNStaticFileStatusFileAdd;
            } else {
                differences[theirs->path] = ZUNStaticFileStatusFileModify;
            }
        }
    }
    return differences;
}
