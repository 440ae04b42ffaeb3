#include "General/Base/HTTP/ZUNBaseModel.h"

ZUNBaseModel::~ZUNBaseModel() = default;

const JSONModelClass& ZUNBaseModel::modelClass() {
    static const JSONModelClass& cls = JSONModelClassBuilder<ZUNBaseModel>("ZUNBaseModel", nullptr).build();
    return cls;
}
