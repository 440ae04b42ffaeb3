#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Support/Layout/ConstraintMaker.h"

// The constraint builder: states a view's constraints in a block and
// installs them.
//
//   ConstraintBuilder::make(title, [&](ConstraintMaker& make) {
//       make.left().right().equalTo(superview).offset(10);
//       make.height().equalTo(44).priority(750);
//   });
//
// Each call turns off the view's translatesAutoresizingMaskIntoConstraints
// and answers the constraints it installed or changed. Constraints are
// installed on the closest common ancestor of their views; one without a
// common ancestor (or a position relative to a missing superview) is
// reported on stderr and left out.
class ConstraintBuilder {
public:
    using Block = std::function<void(ConstraintMaker&)>;
    using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

    // Adds the block's constraints.
    static Constraints make(UIView* view, const Block& block);
    // For each of the block's constraints, an active one installed by the
    // builder with the same first attribute, relation, second item and
    // second attribute gets the new constant (in place); the others are added.
    static Constraints update(UIView* view, const Block& block);
    // Uninstalls what the builder installed for the view, then makes.
    static Constraints remake(UIView* view, const Block& block);
    // Deactivates every constraint the builder installed for the view.
    static void uninstall(UIView* view);
    // The active constraints the builder installed for the view, oldest first.
    static Constraints installedConstraints(UIView* view);

    template <class V>
    static Constraints make(const std::shared_ptr<V>& view, const Block& block) {
        return make(static_cast<UIView*>(view.get()), block);
    }
    template <class V>
    static Constraints update(const std::shared_ptr<V>& view, const Block& block) {
        return update(static_cast<UIView*>(view.get()), block);
    }
    template <class V>
    static Constraints remake(const std::shared_ptr<V>& view, const Block& block) {
        return remake(static_cast<UIView*>(view.get()), block);
    }
    template <class V>
    static void uninstall(const std::shared_ptr<V>& view) {
        uninstall(static_cast<UIView*>(view.get()));
    }
    template <class V>
    static Constraints installedConstraints(const std::shared_ptr<V>& view) {
        return installedConstraints(static_cast<UIView*>(view.get()));
    }

private:
    static Constraints install(UIView* view, const Block& block, bool updating);
};
