#pragma once

#include <QSize>

namespace vantorel::LayoutMetrics {

inline constexpr int standardWidth = 400;
inline constexpr int standardHeight = 595;
inline constexpr QSize standardWindowSize{500, 500};

namespace Spacing {
inline constexpr int tiny = 4, small = 8, medium = 16, large = 24, huge = 32;
}
namespace Inset {
inline constexpr int small = 8, medium = 20, large = 24, huge = 32;
}
namespace IconSize {
inline constexpr int small = 16, medium = 24, large = 32;
}

} // namespace vantorel::LayoutMetrics
