#include "General/Controls/ZUNOperationModel.h"

const JSONModelClass& ZUNOperationModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNOperationModel>("ZUNOperationModel", &ZUNBaseModel::modelClass())
            .property("type", &ZUNOperationModel::type)
            .property("imagePath", &ZUNOperationModel::imagePath)
            .property("text", &ZUNOperationModel::text)
            .property("count", &ZUNOperationModel::count)
            .property("done", &ZUNOperationModel::done)
            .build();
    return cls;
}
