#include "app/skin.h"

#include "app/app_info.h"
#include "core/paths.h"

#include <QBitmap>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWidget>

namespace jm::skin {

QColor ink()
{
    return QColor(0x33, 0x33, 0x33);
}
QColor teal()
{
    return QColor(0x2f, 0x5d, 0x62);
}
QColor tealLight()
{
    return QColor(0xdd, 0xec, 0xe9);
}
QColor paper()
{
    return QColor(0xf6, 0xf1, 0xe6);
}
QColor panel()
{
    return QColor(0xeb, 0xe3, 0xd2);
}
QColor vermilion()
{
    return QColor(0xb5, 0x39, 0x2c);
}

namespace {

constexpr int kRadius = 10;
constexpr int kBandHeight = 86;

QFont uiFont(int pixelSize, bool bold = false)
{
    QFont f(QString::fromUtf16(kUiFontFamily));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont serifFont(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void drawSeal(QPainter &p, const QRectF &r, const QString &ch, int pixelSize)
{
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    p.fillPath(path, vermilion());
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 4, 4);
    p.setPen(Qt::white);
    p.setFont(serifFont(pixelSize));
    p.drawText(r, Qt::AlignCenter, ch);
}

} // namespace

QPixmap mainBackground(const QSize &size)
{
    QPixmap pix(size);
    pix.fill(paper());
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);

    // Title band with faint ripples on the right, like ink on water.
    QLinearGradient band(0, 0, 0, kBandHeight);
    band.setColorAt(0, QColor(0x2a, 0x55, 0x5a));
    band.setColorAt(1, QColor(0x3a, 0x71, 0x73));
    p.fillRect(QRect(0, 0, size.width(), kBandHeight), band);
    p.save();
    p.setClipRect(QRect(0, 0, size.width(), kBandHeight));
    for (int i = 0; i < 7; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 16 - i * 2), 1.2));
        const int r = 40 + i * 26;
        p.drawEllipse(QPoint(size.width() - 150, 110), r, r / 2);
    }
    p.restore();
    p.setPen(QPen(QColor(0x1f, 0x44, 0x48), 1));
    p.drawLine(0, kBandHeight - 1, size.width(), kBandHeight - 1);

    // Seal and product name.
    drawSeal(p, QRectF(20, 18, 44, 44), QStringLiteral("嘉"), 26);
    p.setPen(Qt::white);
    p.setFont(uiFont(20, true));
    p.drawText(QRect(76, 14, 170, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf16(kProductTitle));
    p.setPen(QColor(0xcf, 0xe3, 0xdf));
    p.setFont(uiFont(12));
    p.drawText(QRect(76, 44, 170, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("v%1 · 为宝宝取个好名字").arg(QString::fromUtf16(kVersion)));

    // Navigation column.
    QPainterPath nav;
    nav.addRoundedRect(QRectF(12, kBandHeight + 0.5, 208, size.height() - kBandHeight - 26), 8, 8);
    p.fillPath(nav, panel());
    p.setPen(QPen(QColor(0xd8, 0xcd, 0xb4), 1));
    p.drawPath(nav);

    // Footer line.
    p.setPen(QColor(0xa3, 0x9a, 0x88));
    p.setFont(uiFont(11));
    p.drawText(QRect(234, size.height() - 26, 581, 22), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("名字是父母送给孩子的第一份礼物"));

    // Outline.
    p.setPen(QPen(QColor(0x1f, 0x44, 0x48), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), kRadius, kRadius);
    return pix;
}

QRegion windowMask(const QSize &size)
{
    QBitmap bits(size);
    bits.fill(Qt::color0);
    QPainter p(&bits);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    p.drawRoundedRect(QRect(QPoint(0, 0), size), kRadius, kRadius);
    p.end();
    return QRegion(bits);
}

QPixmap marker()
{
    QPixmap pix(9, 9);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(vermilion());
    QPainterPath diamond;
    diamond.moveTo(4.5, 0.3);
    diamond.lineTo(8.7, 4.5);
    diamond.lineTo(4.5, 8.7);
    diamond.lineTo(0.3, 4.5);
    diamond.closeSubpath();
    p.drawPath(diamond);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(4.5, 4.5), 1.3, 1.3);
    return pix;
}

QPixmap coverPicture(const QSize &size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 10, 10);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0xfb, 0xf7, 0xee));
    g.setColorAt(1, QColor(0xe9, 0xf1, 0xee));
    p.fillPath(card, g);
    p.setPen(QPen(QColor(0xd8, 0xcd, 0xb4), 1));
    p.drawPath(card);

    p.setPen(teal());
    p.setFont(serifFont(30));
    p.drawText(QRect(0, 18, size.width(), 44), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("超吉筛选"));
    p.setPen(QColor(0x8a, 0x81, 0x70));
    p.setFont(uiFont(13));
    p.drawText(QRect(0, 62, size.width(), 22), Qt::AlignCenter,
               QStringLiteral("按您指定的数理，从海量组合中挑出好名字"));

    // The five grids as five seals on a gentle arc, joined by a thread.
    const QStringList grids = {QStringLiteral("天"), QStringLiteral("人"), QStringLiteral("地"),
                               QStringLiteral("外"), QStringLiteral("总")};
    const int n = grids.size();
    const double step = 84;
    const double x0 = size.width() / 2.0 - step * (n - 1) / 2.0;
    QList<QPointF> centres;
    for (int i = 0; i < n; ++i) {
        const double dy = (i - (n - 1) / 2.0);
        centres << QPointF(x0 + i * step, size.height() - 62 + dy * dy * 4);
    }
    QPainterPath thread;
    thread.moveTo(centres.first());
    for (int i = 1; i < n; ++i)
        thread.lineTo(centres[i]);
    p.setPen(QPen(QColor(0xc9, 0xb9, 0x98), 2, Qt::DashLine));
    p.drawPath(thread);
    for (int i = 0; i < n; ++i) {
        const QRectF r(centres[i].x() - 24, centres[i].y() - 24, 48, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(i == 1 ? vermilion() : teal());
        p.drawEllipse(r);
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(4, 4, -4, -4));
        p.setPen(Qt::white);
        p.setFont(serifFont(20));
        p.drawText(r, Qt::AlignCenter, grids[i]);
    }
    return pix;
}

QPixmap introPicture(const QSize &size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double r = qMin(size.width(), size.height()) / 2.0 - 2;
    QRadialGradient g(c, r);
    g.setColorAt(0, QColor(0xff, 0xfd, 0xf8));
    g.setColorAt(1, QColor(0xe6, 0xef, 0xec));
    p.setPen(QPen(QColor(0xc7, 0xd9, 0xd4), 1.5));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(0xc7, 0xd9, 0xd4), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.78, r * 0.78);
    p.setPen(teal());
    p.setFont(serifFont(int(r * 0.9)));
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("名"));
    drawSeal(p, QRectF(c.x() + r * 0.38, c.y() + r * 0.38, r * 0.42, r * 0.42),
             QStringLiteral("嘉"), int(r * 0.26));
    return pix;
}

QPixmap luckyPicture(const QSize &size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 10, 10);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x2f, 0x5d, 0x62));
    g.setColorAt(1, QColor(0x4a, 0x86, 0x84));
    p.fillPath(card, g);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(size.width() - 60, size.height() / 2.0), 20 + i * 18, 12 + i * 10);
    p.setPen(Qt::white);
    p.setFont(serifFont(26));
    p.drawText(QRect(24, 0, size.width() - 48, size.height() * 3 / 5),
               Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("幸运密码"));
    p.setPen(QColor(0xd6, 0xe8, 0xe4));
    p.setFont(uiFont(13));
    p.drawText(QRect(24, size.height() * 3 / 5 + 4, size.width() - 48, 22),
               Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("从宝宝的生日、星座和属相，读一读属于他的小秘密"));
    return pix;
}

void styleWindow(QWidget *window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, paper());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setStyleSheet(styleSheet());
}

QString styleSheet()
{
    return QStringLiteral(R"(
QTabWidget::pane { border: 1px solid #d8cdb4; border-radius: 6px; background: #fffdf8; top: -1px; }
QTabBar::tab { background: #ebe3d2; color: #5a5242; border: 1px solid #d8cdb4; border-bottom: none;
               border-top-left-radius: 6px; border-top-right-radius: 6px;
               min-width: 22px; padding: 4px 6px 5px 6px; margin-right: 1px; font-size: 14px; }
QTabBar::tab:selected { background: #fffdf8; color: #2f5d62; font-weight: bold;
                        border-top: 2px solid #2f5d62; }
QTabBar::tab:hover:!selected { background: #f4efe3; }
QTabBar::tab:focus { color: #b5392c; }
QGroupBox { border: 1px solid #e0d6c0; border-radius: 6px; margin-top: 10px; padding: 8px 6px 6px 6px;
            background: #fffefb; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #2f5d62;
                   font-weight: bold; }
QPushButton { background: #ffffff; color: #2f5d62; border: 1px solid #9fbcb8; border-radius: 4px;
              padding: 4px 12px; min-height: 20px; }
QPushButton:hover { background: #ddece9; }
QPushButton:pressed { background: #c9e0dc; }
QPushButton:focus { border: 1px solid #2f5d62; }
QPushButton:disabled { color: #a8a294; border-color: #d9d2c2; background: #f4f1ea; }
QPushButton[accent="true"] { background: #2f5d62; color: white; border-color: #2f5d62; font-weight: bold; }
QPushButton[accent="true"]:hover { background: #3a7175; }
QPushButton[accent="true"]:disabled { background: #9fb3b1; border-color: #9fb3b1; color: #eef3f2; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox { border: 1px solid #cfc5ae; border-radius: 3px;
              background: white; selection-background-color: #2f5d62; }
QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 1px solid #2f5d62; }
QLineEdit, QComboBox { padding: 1px 4px; min-height: 20px; }
QComboBox { combobox-popup: 0; }
QComboBox:disabled, QLineEdit:disabled { background: #f4f1ea; color: #a8a294; }
QLabel[role="hint"] { color: #8a8170; }
QLabel[role="heading"] { color: #2f5d62; font-size: 16px; font-weight: bold; }
QProgressBar { border: 1px solid #cfc5ae; border-radius: 3px; background: white; text-align: center;
               height: 14px; }
QProgressBar::chunk { background: #4a8684; }
QToolBar { background: #ebe3d2; border: none; border-bottom: 1px solid #d8cdb4; spacing: 4px;
           padding: 3px; }
QToolButton { padding: 3px 10px; border-radius: 4px; color: #2f5d62; }
QToolButton:hover { background: #ddece9; }
)");
}

} // namespace jm::skin
