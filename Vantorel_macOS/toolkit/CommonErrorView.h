#pragma once

#include "toolkit/Clickable.h"
#include "toolkit/Label.h"
#include "toolkit/Layout.h"

namespace vantorel {

struct ErrorViewModel {
    QString title;
    QStringList subtitle;
    QString mainButtonTitle;
    Action mainButtonAction;
    QString bottomButtonTitle;
    Action bottomButtonAction;
};

/// A full-window error page: headline, explanation, a throttled main button, and a link back at the bottom.
class CommonErrorView : public Panel {
    Q_OBJECT
public:
    static constexpr QSize windowSize{400, 640};

    explicit CommonErrorView(const ErrorViewModel& viewModel);

    void setSubtitle(const QStringList& subtitle);

private:
    Label* m_subtitle;
};

} // namespace vantorel
