#pragma once

#include <QStringList>
#include <QWidget>

namespace vantorel::test {

/// The texts of the string tables that `window` shows shortened, or that run over what can be seen of their
/// label or button. Names of files, folders and people are shortened on purpose, and are never among them.
QStringList clippedTexts(const QWidget* window);

/// Whether the text is one of the string tables', in the app language, with anything in place of its
/// arguments.
bool isLocalized(const QString& text);

} // namespace vantorel::test
