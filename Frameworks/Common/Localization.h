#pragma once

#include "Platform/system/Subject.h"

#include <QLocale>
#include <QStringList>

namespace vantorel {

/// The app-language code: "en", "ko", "ja", "zh-Hans" or "zh-Hant". At the first start it is chosen to fit
/// the system locale, and stored.
QString appLanguage();
void setAppLanguage(const QString& code);

/// Sent after `setAppLanguage`.
Subject<>& appLanguageChanged();

QString languageCodeFor(const QLocale& locale);

/// The text of a key in the app language, from Common/strings. An unknown key is its own text.
QString localized(const QString& key);

/// Replaces %1 to %9 in one pass, so that an argument is never read as a format. A text may use its
/// arguments in any order, or leave some out.
QString formatted(const QString& format, const QStringList& arguments);

template <class... Arguments>
    requires(sizeof...(Arguments) > 0)
QString localized(const QString& key, const Arguments&... arguments)
{
    return formatted(localized(key), {QString("%1").arg(arguments)...});
}

} // namespace vantorel
