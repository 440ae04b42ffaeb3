#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace BindWeakDetail {

// Whether the method takes the object, the bound values and the first
// arguments of the call that Indices name.
template <class Method, class Object, class Bound, class Call, class Indices>
struct TakesLeading;
template <class Method, class Object, class... Bound, class Call, std::size_t... I>
struct TakesLeading<Method, Object, std::tuple<Bound...>, Call, std::index_sequence<I...>>
    : std::is_invocable<Method, Object&, const Bound&..., std::tuple_element_t<I, Call>...> {};

template <class Method, class Object, class Bound, class Call, std::size_t N>
inline constexpr bool takesLeading = TakesLeading<Method, Object, Bound, Call, std::make_index_sequence<N>>::value;

// How many of the call's arguments the method takes: the most, from the front.
template <class Method, class Object, class Bound, class Call, std::size_t N = std::tuple_size_v<Call>>
constexpr std::size_t leadingCount() {
    if constexpr (takesLeading<Method, Object, Bound, Call, N>) {
        return N;
    } else if constexpr (N == 0) {
        return std::size_t(-1);
    } else {
        return leadingCount<Method, Object, Bound, Call, N - 1>();
    }
}

template <class Method, class Object, class Bound, class Call, std::size_t... I>
void invokeLeading(Method method, Object& object, const Bound& bound, Call&& call, std::index_sequence<I...>) {
    std::apply(
        [&](const auto&... values) {
            std::invoke(method, object, values..., std::get<I>(std::forward<Call>(call))...);
        },
        bound);
}

}  // namespace BindWeakDetail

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
// may run any number of times. Of the call's own arguments the method gets as
// many as it takes, from the front, forwarded: a target-action whose method
// takes no sender, or a failure block whose method drops the response, binds
// as it is (the most it takes is what it gets; one that takes none of them
// with the bound values does not compile). It converts to the std::function
// and OnceBlock types of the callbacks it stands for. A guard that does
// something else when the object is gone stays hand-written.
template <class T, class Method, class... Bound>
auto bindWeak(std::weak_ptr<T> self, Method method, Bound&&... bound) {
    static_assert(std::is_member_function_pointer_v<Method>, "bindWeak binds a member function");
    return [weak = std::move(self), method, bound = std::make_tuple(std::forward<Bound>(bound)...)](auto&&... args) {
        using Call = std::tuple<decltype(args)...>;
        using BoundTuple = std::decay_t<decltype(bound)>;
        constexpr std::size_t taken = BindWeakDetail::leadingCount<Method, T, BoundTuple, Call>();
        if constexpr (taken == std::size_t(-1)) {
            static_assert(sizeof...(args) != sizeof...(args),
                          "bindWeak: the method takes neither the bound values with the call's leading arguments "
                          "nor the bound values alone");
        } else {
            const auto strong = weak.lock();
            if (!strong) return;
            BindWeakDetail::invokeLeading(method, *strong, bound, Call(std::forward<decltype(args)>(args)...),
                                          std::make_index_sequence<taken>());
        }
    };
}

template <class T, class Method, class... Bound>
auto bindWeak(const std::shared_ptr<T>& self, Method method, Bound&&... bound) {
    return bindWeak(std::weak_ptr<T>(self), method, std::forward<Bound>(bound)...);
}
