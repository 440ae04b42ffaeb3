#pragma once

#include "Support/Model/JSONModel.h"

// Base of every JSON model of the app; it has no properties of its own.
// Subclasses describe theirs with JSONModelClassBuilder, passing
// &ZUNBaseModel::modelClass() (or their parent's class) as the superclass.
class ZUNBaseModel : public JSONModel {
public:
    ZUNBaseModel() = default;
    ZUNBaseModel(const ZUNBaseModel&) = default;
    ~ZUNBaseModel() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
