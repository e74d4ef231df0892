#pragma once

#include "toolkit/Clickable.h"

#include <QPointer>
#include <QVariantAnimation>

namespace vantorel {

/// Dims a host widget and shows a card in its middle. While it is up, neither the pointer nor the keyboard
/// reaches what lies beneath. It shows itself, belongs to the host, and owns the card.
class Overlay : public QWidget {
    Q_OBJECT
public:
    Overlay(QWidget* host, QWidget* card, Action onEscape = {});

    /// Hides it, gives the focus back and deletes it later. What fades away after that takes no input.
    void dismiss();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void place();

    QWidget* m_card;
    Action m_onEscape;
    QPointer<QWidget> m_earlierFocus;
    QVariantAnimation m_presence;
};

} // namespace vantorel
