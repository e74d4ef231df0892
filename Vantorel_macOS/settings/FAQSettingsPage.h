#pragma once

#include <QWidget>

namespace vantorel {

/// Questions, each of which opens its article of the help site.
class FAQSettingsPage : public QWidget {
    Q_OBJECT
public:
    FAQSettingsPage();
};

} // namespace vantorel
