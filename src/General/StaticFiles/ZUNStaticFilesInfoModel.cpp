#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"

#include "Support/Model/JSONAdapter.h"

ZUNStaticFilesInfoModel::~ZUNStaticFilesInfoModel() = default;

const JSONModelClass& ZUNStaticFilesInfoModel::modelClass() {
    static const JSONModelClass cls =
        JSONModelClassBuilder<ZUNStaticFilesInfoModel>("ZUNStaticFilesInfoModel", &ZUNBaseModel::modelClass())
            .property("packageVersion", &ZUNStaticFilesInfoModel::packageVersion, "version")
            .property("files", &ZUNStaticFilesInfoModel::files)
            .build();
    return cls;
}

std::shared_ptr<ZUNStaticFilesInfoModel> ZUNStaticFilesInfoModel::modelWithDictionary(const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNStaticFilesInfoModel>(dictionary);
}
