#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/StaticFiles/ZUNStaticFilesInfoFileModel.h"

// How a file fares between the installed package and an offered one (the
// values of a difference; each constant equals its own name).
inline constexpr const char* ZUNStaticFileStatusFileAdd = "ZUNStaticFileStatusFileAdd";        // to fetch
inline constexpr const char* ZUNStaticFileStatusFileModify = "ZUNStaticFileStatusFileModify";  // to fetch
inline constexpr const char* ZUNStaticFileStatusFileDelete = "ZUNStaticFileStatusFileDelete";  // not carried over
inline constexpr const char* ZUNStaticFileStatusFileSame = "ZUNStaticFileStatusFileSame";      // copied locally

// The files-info record of a static-files package: {"version", "files": [{"path",
// "digest"}]}, the same shape in the server's answer, the bundle and the
// stored copy.
class ZUNStaticFilesInfoModel : public ZUNBaseModel {
public:
    using Differences = std::map<std::string, std::string>;  // relative path to status

    std::int64_t packageVersion = 0;                                  // "version"; larger is newer
    std::vector<std::shared_ptr<ZUNStaticFilesInfoFileModel>> files;  // a JSON null element stays null

    ~ZUNStaticFilesInfoModel() override;
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // The record in a JSON value (a stored dictionary, the bundle file, a
    // server envelope whose other members are ignored); none when it does not
    // map.
    static std::shared_ptr<ZUNStaticFilesInfoModel> modelWithDictionary(const Json& dictionary);

    // The receiver is the installed record, other the offered one. A path in
    // both with equal digests (both present) is Same when its file exists
    // below the installed package (ZUNStaticFilesManager's path()), else Add;
    // with different or missing digests it is Modify. Paths only installed
    // are Delete, paths only offered Add. Null file entries are skipped.
    Differences differentFilesPathWithOtherStaticFilesInfoModel(const ZUNStaticFilesInfoModel& other) const;
    // The same against the installed package at installedRoot.
    Differences differentFilesPathWithOtherStaticFilesInfoModel(const ZUNStaticFilesInfoModel& other,
                                                                const std::string& installedRoot) const;
};
