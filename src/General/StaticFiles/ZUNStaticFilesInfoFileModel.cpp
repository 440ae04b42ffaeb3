#include "General/StaticFiles/ZUNStaticFilesInfoFileModel.h"

ZUNStaticFilesInfoFileModel::~ZUNStaticFilesInfoFileModel() = default;

const JSONModelClass& ZUNStaticFilesInfoFileModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNStaticFilesInfoFileModel>("ZUNStaticFilesInfoFileModel", &ZUNBaseModel::modelClass())
            .property("path", &ZUNStaticFilesInfoFileModel::path)
            .property("digest", &ZUNStaticFilesInfoFileModel::digest)
            .build();
    return cls;
}
