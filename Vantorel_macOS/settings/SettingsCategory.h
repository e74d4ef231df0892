#pragma once

namespace vantorel {

/// The pages of the settings window.
enum class SettingsCategory { basic, notification, information, faq };

} // namespace vantorel
