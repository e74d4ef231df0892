#include <QApplication>
#include <QSystemTrayIcon>

// The least that a Qt tray program can be, against which ours is measured.
int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QPixmap image(24, 24);
    image.fill(Qt::blue);
    QSystemTrayIcon icon(image);
    icon.show();
    return QApplication::exec();
}
