#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpConfigModel.h"

ZUNExpertHelpConfigModel::~ZUNExpertHelpConfigModel() = default;

const JSONModelClass& ZUNExpertHelpConfigModel::modelClass() {
    using M = ZUNExpertHelpConfigModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNExpertHelpConfigModel", &ZUNServerConfigModel::modelClass())
            .property("interval", &M::interval, "interval")
            .property("intervalHint", &M::intervalHint, "interval_hint")
            .build();
    return cls;
}
