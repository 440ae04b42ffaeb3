#include "Platform/AutoLayout/LayoutVariable.h"

LayoutVariable::LayoutVariable() : state_(std::make_shared<State>()) {}

LayoutVariable::LayoutVariable(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
}

const std::string& LayoutVariable::name() const {
    return state_->name;
}

CGFloat LayoutVariable::value() const {
    return state_->value;
}
