#pragma once
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// One file of a static-files package: its path relative to the package root
// ("/"-separated) and the digest of its content: the lower-case hexadecimal
// MD5 of the file's bytes. Records are compared by digest; an update checks
// each file it unpacked against its digest before switching versions.
class ZUNStaticFilesInfoFileModel : public ZUNBaseModel {
public:
    std::string path;
    std::optional<std::string> digest;  // none when the record gives none

    ~ZUNStaticFilesInfoFileModel() override;
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
