#include "app/generators/generator_icons.h"

#include "app/skin.h"

#include <QPainter>
#include <QPainterPath>

namespace jm {

QPixmap listRowImage()
{
    // The picture the high-score list shows before its numbers, so that every generator's list
    // looks alike.
    static const QPixmap pix = skin::introPicture(QSize(14, 14));
    return pix;
}

QPixmap listWarningImage()
{
    static const QPixmap pix = [] {
        QPixmap p(14, 14);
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
