#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// A screen as its user meets it: by what can be seen and read.

namespace vantorel::test {

/// The texts of the visible labels.
inline QStringList textsOf(const QWidget* view)
{
    QStringList texts;
    for (const QLabel* label : view ? view->findChildren<QLabel*>() : QList<QLabel*>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

/// The visible button with that title or accessible name, if there is one.
inline QAbstractButton* findButton(const QWidget* view, const QString& name)
{
    for (QAbstractButton* button :
         view ? view->findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
        if (button->isVisible() && (button->text() == name || button->accessibleName() == name))
            return button;
    }
    return nullptr;
}

inline void click(const QWidget* view, const QString& name)
{
    QAbstractButton* button = findButton(view, name);
    ASSERT_TRUE(button) << "No button " << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

/// The alert that is up, if there is one.
inline QWidget* openAlert()
{
    return QApplication::activeModalWidget();
}

} // namespace vantorel::test
