#pragma once
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// One file of a static-files package: its path relative to the package root
// ("/"-separated) and the digest that changes with its content. The digest is
// opaque: it is only ever compared with another digest for equality, never
// computed from the file (the server chooses it).
class ZUNStaticFilesInfoFileModel : public ZUNBaseModel {
public:
    std::string path;
    std::optional<std::string> digest;  // none when the record gives none

    ~ZUNStaticFilesInfoFileModel() override;
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
