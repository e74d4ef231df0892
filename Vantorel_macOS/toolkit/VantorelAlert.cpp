#include "toolkit/VantorelAlert.h"

#include "Common/Localization.h"
#include "toolkit/AlertWindow.h"
#include "toolkit/Button.h"

#include <QPointer>
#include <QScopeGuard>

namespace vantorel {
namespace {

using Choice = std::optional<int>;

class ChoiceWindow : public AlertWindow {
public:
    ChoiceWindow(const QString& title, const QString& message, VantorelAlert::Style style,
                 const QStringList& titles, std::function<void(Choice)> onChoice, bool hasDefault = true)
    {
        if (const qsizetype cancel = titles.indexOf(localized("alert_cancel")); cancel >= 0)
            m_choice = cancel;
        connect(
            this, &QDialog::finished, this, [this, onChoice = std::move(onChoice)] { onChoice(m_choice); },
            Qt::SingleShotConnection);

        QList<Button*> buttons;
        for (const QString& each : titles)
            buttons << button(each, int(buttons.size()));
        if (buttons.isEmpty())
            buttons << button(localized("alert_confirm"), std::nullopt);

        const Look look = lookOf(style);
        setLayout(column({.spacing = margin, .margins = all(margin)},
                         {header(look.icon, title, message, look.badge), arranged(buttons)}));
        if (hasDefault)
            setDefaultButton(buttons.first());
        else
            setFocus(); // on no button, so that neither Return nor Space answers
    }

private:
    struct Look {
        QString icon;
        QString badge;
    };

    /// The icon says who asks; a warning adds its sign in the corner, and a critical alert puts the sign
    /// first, so that it is not answered out of habit.
    static Look lookOf(VantorelAlert::Style style)
    {
        const QString app = "AppIcon_kx";
        switch (style) {
        case VantorelAlert::Style::informational: return {app, {}};
        case VantorelAlert::Style::warning: return {app, kWarningSign};
        case VantorelAlert::Style::critical: return {kWarningSign, app};
        }
        return {app, {}};
    }

    static constexpr auto kWarningSign = "ic36_alert_warning";

    Button* button(const QString& title, Choice choice)
    {
        ButtonStyle style = choice.value_or(0) == 0 ? ButtonStyle::primary() : ButtonStyle::secondary();
        style.padding = sides(16);
        style.minimumSize = {88, 40};
        return new Button(title, style, [this, choice] {
            m_choice = choice;
            accept();
        });
    }

    /// From right to left, or from top to bottom where one row would cut their titles.
    static QLayout* arranged(const QList<Button*>& buttons)
    {
        constexpr int spacing = 8;
        int needed = -spacing;
        for (const Button* each : buttons)
            needed += each->sizeHint().width() + spacing;

        if (needed <= standardWidth - 2 * margin) {
            std::vector<LayoutItem> items{stretch()};
            items.insert(items.end(), buttons.rbegin(), buttons.rend());
            return row({.spacing = spacing}, items);
        }
        for (Button* each : buttons)
            each->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return column({.spacing = spacing}, {buttons.begin(), buttons.end()});
    }

    Choice m_choice;
};

/// Alerts come one at a time: the next waits until the one before was answered and its action has run.
QList<AlertWindow*>& waiting()
{
    static QList<AlertWindow*> windows;
    return windows;
}

void presentNext()
{
    if (!waiting().isEmpty() && !waiting().first()->isVisible())
        waiting().first()->present();
}

void enqueue(AlertWindow* window)
{
    waiting() << window;
    // A closed alert deletes itself after its action, or is dropped while it waits.
    QObject::connect(window, &QObject::destroyed, [window] {
        waiting().removeOne(window);
        presentNext();
    });
    presentNext();
}

} // namespace

void VantorelAlert::show(const QString& title, const QString& message, Style style,
                         const QList<ButtonItem>& buttons)
{
    QStringList titles;
    for (const ButtonItem& button : buttons)
        titles << button.title;
    const bool hasDefault = buttons.isEmpty() || !buttons.first().isDestructive;
    auto* window = new ChoiceWindow(
        title, message, style, titles,
        [buttons](Choice choice) {
            if (choice && buttons[*choice].action)
                buttons[*choice].action();
        },
        hasDefault);
    enqueue(window);
}

Task<std::optional<int>> VantorelAlert::ask(QString title, QString message, Style style, QStringList buttons)
{
    Deferred<Choice> answer;
    const QPointer<AlertWindow> window =
        new ChoiceWindow(title, message, style, buttons, [answer](Choice choice) { answer.resolve(choice); });
    const auto closer = qScopeGuard([&] {
        if (window && window->isVisible())
            window->close();
        else
            delete window;
    });
    enqueue(window);
    co_return co_await answer;
}

} // namespace vantorel
