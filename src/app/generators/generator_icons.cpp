#include "app/generators/generator_icons.h"

#include "app/skin.h"

#include <QPainter>
#include <QPainterPath>

namespace jm {

QPixmap listRowImage()
{
    static const QPixmap pix = [] {
        QPixmap p(12, 12);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        // A small seal: a rounded square in the program's teal with a light dot.
        QPainterPath path;
        path.addRoundedRect(QRectF(1, 1, 10, 10), 3, 3);
        painter.fillPath(path, skin::teal());
        painter.setBrush(QColor(0xf6, 0xf1, 0xe6));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(6, 6), 2, 2);
        return p;
    }();
    return pix;
}

QPixmap listWarningImage()
{
    static const QPixmap pix = [] {
        QPixmap p(12, 12);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        // A vermilion triangle with a white bar.
        QPainterPath path;
        path.moveTo(6, 1);
        path.lineTo(11, 11);
        path.lineTo(1, 11);
        path.closeSubpath();
        painter.fillPath(path, skin::vermilion());
        painter.setPen(QPen(Qt::white, 1.4));
        painter.drawLine(QPointF(6, 4.5), QPointF(6, 8));
        return p;
    }();
    return pix;
}

} // namespace jm
