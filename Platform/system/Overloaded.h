#pragma once

#include <utility>
#include <variant>

namespace vantorel {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

/// Calls the handler that takes the variant's current case. A case without one does not compile.
template <class Variant, class... Handlers>
decltype(auto) match(Variant&& variant, Handlers... handlers)
{
    return std::visit(Overloaded<Handlers...>{std::move(handlers)...}, std::forward<Variant>(variant));
}

} // namespace vantorel
