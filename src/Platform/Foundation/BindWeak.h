#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// bindWeak(self, &T::method, bound...): a callable that calls
// self->method(bound..., args...) while the object lives and does nothing once
// it is gone, in place of a hand-written guard
//
//     [weak](const X& x) { if (auto strong = weak.lock()) strong->method(x); }
//
// self is a shared_ptr or weak_ptr of T (a class that has the method, or
// derives from the class that has it); the callable keeps only a weak
// reference. It answers nothing, whatever the method answers. Bound values are
// copied into the callable and handed to the method as const lvalues, so it
// may run any number of times; the call's own arguments are forwarded. It
// converts to the std::function and OnceBlock types of the callbacks it
// stands for. A guard that does something else when the object is gone
// stays hand-written.
template <class T, class Method, class... Bound>
auto bindWeak(std::weak_ptr<T> self, Method method, Bound&&... bound) {
    static_assert(std::is_member_function_pointer_v<Method>, "bindWeak binds a member function");
    return [weak = std::move(self), method, bound = std::make_tuple(std::forward<Bound>(bound)...)](auto&&... args) {
        const auto strong = weak.lock();
        if (!strong) return;
        std::apply(
            [&](const auto&... values) {
                std::invoke(method, *strong, values..., std::forward<decltype(args)>(args)...);
            },
            bound);
    };
}

template <class T, class Method, class... Bound>
auto bindWeak(const std::shared_ptr<T>& self, Method method, Bound&&... bound) {
    return bindWeak(std::weak_ptr<T>(self), method, std::forward<Bound>(bound)...);
}
