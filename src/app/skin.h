#pragma once

#include <QColor>
#include <QPixmap>
#include <QRegion>
#include <QString>

class QWidget;

// The program's own look: calm teal and rice-paper colours with a vermilion accent, painted in code
// so that it stays sharp and needs no picture files.
namespace jm::skin {

QColor ink();       // body text
QColor teal();      // title band, accents
QColor tealLight(); // hover
QColor paper();     // window background
QColor panel();     // navigation column
QColor vermilion(); // marker, highlights

// The whole background of the main window (title band, navigation column, footer).
QPixmap mainBackground(const QSize &size);
// The window outline: a rectangle with rounded corners.
QRegion windowMask(const QSize &size);
// The 9 × 9 marker beside the active navigation button.
QPixmap marker();
// Picture of the screening cover page.
QPixmap coverPicture(const QSize &size);
// Picture that fills the empty result area of the naming page.
QPixmap introPicture(const QSize &size);
// Heading picture of the lucky-code page.
QPixmap luckyPicture(const QSize &size);

// Style sheet of the main window's pages and of the secondary windows.
QString styleSheet();

// Gives a secondary window the program's paper background and style sheet.
void styleWindow(QWidget *window);

} // namespace jm::skin
