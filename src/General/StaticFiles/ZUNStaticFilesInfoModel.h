#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/StaticFiles/ZUNStaticFilesInfoFileModel.h"

// The files-info record of a static-files package: {"version", "files": [{"path",
// "digest"}]}, the same shape in the server's answer, the bundle and the
// stored copy.
class ZUNStaticFilesInfoModel : public ZUNBaseModel {
public:
    std::int64_t packageVersion = 0;                                  // "version"; larger is newer
    std::vector<std::shared_ptr<ZUNStaticFilesInfoFileModel>> files;  // a JSON null element stays null

    ~ZUNStaticFilesInfoModel() override;
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // The record in a JSON value (a stored dictionary, the bundle file, a
    // server envelope whose other members are ignored); none when it does not
    // map.
    static std::shared_ptr<ZUNStaticFilesInfoModel> modelWithDictionary(const Json& dictionary);
};
