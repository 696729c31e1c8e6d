#include "core/paths.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jiaming"));
    jm::initPaths();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("嘉名起名软件 v15.0"));
    auto *label = new QLabel(QStringLiteral("嘉名起名软件"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(839, 554);
    window.show();
    return app.exec();
}
