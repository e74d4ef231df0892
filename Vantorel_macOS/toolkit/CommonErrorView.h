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

    /// Said as the page shows, and again when it changes while it shows: the page is there to tell it.
    void setSubtitle(const QStringList& subtitle);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Label* m_subtitle;
};

} // namespace vantorel
