#pragma once

#include "Platform/system/Task.h"
#include "toolkit/HoverControls.h"

#include <QUrl>

namespace vantorel {

/// The user's round picture, or a placeholder while there is none. It is fetched when it is to be seen.
class ProfileImageView : public HoveringCircleImageView {
public:
    ProfileImageView(const QString& name, Action onTap);

    void setImageURL(const QString& imageURL);

protected:
    void showEvent(QShowEvent*) override { loadIfNeeded(); }
    void paint(QPainter& painter) override;

private:
    void loadIfNeeded();
    Task<> load();

    QUrl m_imageURL;
    TaskScope m_load;
};

} // namespace vantorel
