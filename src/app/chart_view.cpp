#include "app/chart_view.h"

#include "calendar/chart_picture.h"
#include "calendar/favourable.h"
#include "calendar/solar_time.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace jm {

ChartOutcome computeAndWriteChart(const QString &year, const QString &month, const QString &day,
                                  const QString &hour)
{
    ChartOutcome out;
    QString error;
    const std::optional<BaziChart> chart =
        ComputeBaziChart(year, month, day, hour, &error, StoredSolarTimeOptions());
    if (!chart) {
        out.text = error.isEmpty() ? kNoSuchTime : error;
        return out;
    }
    out.ok = true;
    out.chart = *chart;
    out.favourable = ComputeFavourableElement(out.chart);
    OverrideFavourableElement(out.favourable,
                              ReadSetting(QString::fromUtf16(kFavourableSettingKey)));
    // The favourable element and its reasoning follow the chart, in the box and on the page.
    out.text = chart->chartText + QStringLiteral("\r\n") + FavourableText(out.favourable);
    BaziChart page = out.chart;
    page.chartText = out.text;
    writeChartPage(page, DataDir());
    return out;
}

void showChartText(QPlainTextEdit *box, const QString &text)
{
    // The blocks are made with their formats, so that the box measures its content (and decides
    // on a scroll bar) with the half-height empty lines.
    QTextCharFormat normal;
    normal.setFont(box->font());
    QTextCharFormat half;
    QFont small = box->font();
    small.setPixelSize(std::max(4, QFontInfo(box->font()).pixelSize() / 2));
    half.setFont(small);
    box->clear();
    QTextCursor cursor(box->document());
    const QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QTextCharFormat &format = lines[i].isEmpty() ? half : normal;
        if (i == 0)
            cursor.setBlockCharFormat(format);
        else
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(lines[i], normal);
    }
    box->moveCursor(QTextCursor::Start);
}

namespace {

// The picture's grid, in pixels.
constexpr int kPad = 8;
constexpr int kLabelWidth = 34;
constexpr int kColumnWidth = 52;
constexpr int kHeaderHeight = 20;
constexpr int kGlyphRowHeight = 36;
constexpr int kSmallRowHeight = 22;
constexpr int kTableHeight = kHeaderHeight + 2 * kGlyphRowHeight + 2 * kSmallRowHeight;
constexpr int kGap = 12;
constexpr int kBarTitleHeight = 20;
constexpr int kBarRowHeight = 20;
constexpr int kBarUnit = 22; // pixels a character
constexpr int kWidth = 2 * kPad + kLabelWidth + 4 * kColumnWidth;
constexpr int kHeight = 2 * kPad + kTableHeight + kGap + kBarTitleHeight + 5 * kBarRowHeight;

const QColor kMuted(0x7a, 0x70, 0x5f);
const QColor kRule(0xe8, 0xdf, 0xcb);
const QColor kMissing(0xcc, 0x3b, 0x2c);

QColor colorOf(QChar element)
{
    return QColor(elementColor(element));
}

QChar elementChar(QChar stemOrBranch)
{
    const QString e = ElementOf(stemOrBranch);
    return e.isEmpty() ? QChar() : e.front();
}

} // namespace

ChartPicture::ChartPicture(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ChartPicture::setChart(const BaziChart &chart)
{
    chart_ = chart;
    has_ = true;
    QStringList pillars;
    for (const QString &p :
         {chart.yearPillar, chart.monthPillar, chart.dayPillar, chart.hourPillar})
        pillars << (p.isEmpty() ? tr("时柱未知") : p);
    setAccessibleName(tr("八字图：%1").arg(pillars.join(u' ')));
    update();
}

void ChartPicture::clear()
{
    has_ = false;
    chart_ = BaziChart();
    setAccessibleName(QString());
    update();
}

QSize ChartPicture::sizeHint() const
{
    return {kWidth, kHeight};
}

QSize ChartPicture::minimumSizeHint() const
{
    return sizeHint();
}

void ChartPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(panel, 6, 6);
    p.fillPath(outline, QColor(0xff, 0xfe, 0xfb));
    p.setPen(QColor(0xe0, 0xd6, 0xc0));
    p.drawPath(outline);
    if (!has_)
        return;

    QFont base = font();
    auto fontOf = [&base](int px, bool bold = false) {
        QFont f = base;
        f.setPixelSize(px);
        f.setBold(bold);
        return f;
    };
    const int left = kPad;
    const int top = kPad;
    const int tableLeft = left + kLabelWidth;
    auto column = [&](int i) { return QRect(tableLeft + i * kColumnWidth, 0, kColumnWidth, 0); };

    // Row labels and rules.
    const int rowTops[5] = {top, top + kHeaderHeight, top + kHeaderHeight + kGlyphRowHeight,
                            top + kHeaderHeight + 2 * kGlyphRowHeight,
                            top + kHeaderHeight + 2 * kGlyphRowHeight + kSmallRowHeight};
    const int rowHeights[5] = {kHeaderHeight, kGlyphRowHeight, kGlyphRowHeight, kSmallRowHeight,
                               kSmallRowHeight};
    const QString labels[5] = {QString(), tr("天干"), tr("地支"), tr("藏干"), tr("纳音")};
    p.setFont(fontOf(11));
    for (int r = 0; r < 5; ++r) {
        p.setPen(kMuted);
        p.drawText(QRect(left, rowTops[r], kLabelWidth - 6, rowHeights[r]),
                   Qt::AlignRight | Qt::AlignVCenter, labels[r]);
        p.setPen(kRule);
        const int y = rowTops[r] + rowHeights[r];
        p.drawLine(left, y, tableLeft + 4 * kColumnWidth, y);
    }

    const QString pillars[4] = {chart_.yearPillar, chart_.monthPillar, chart_.dayPillar,
                                chart_.hourPillar};
    const QString names[4] = {tr("年柱"), tr("月柱"), tr("日柱"), tr("时柱")};
    for (int i = 0; i < 4; ++i) {
        const QRect col = column(i);
        p.setFont(fontOf(11));
        p.setPen(kMuted);
        p.drawText(QRect(col.x(), rowTops[0], col.width(), rowHeights[0]), Qt::AlignCenter,
                   names[i]);
        const QString &pillar = pillars[i];
        if (pillar.size() != 2) {
            p.setFont(fontOf(22, true));
            p.setPen(QColor(elementColor(QChar())));
            for (int r : {1, 2})
                p.drawText(QRect(col.x(), rowTops[r], col.width(), rowHeights[r]), Qt::AlignCenter,
                           QStringLiteral("?"));
            p.setFont(fontOf(11));
            p.setPen(kMuted);
            p.drawText(QRect(col.x(), rowTops[4], col.width(), rowHeights[4]), Qt::AlignCenter,
                       tr("时辰未知"));
            continue;
        }
        // Stem and branch: the character large, its element small beside it.
        for (int k = 0; k < 2; ++k) {
            const QChar c = pillar[k];
            const QChar e = elementChar(c);
            const QRect cell(col.x(), rowTops[1 + k], col.width(), rowHeights[1 + k]);
            p.setPen(colorOf(e));
            p.setFont(fontOf(22, true));
            p.drawText(cell.adjusted(0, 0, -12, 0), Qt::AlignCenter, QString(c));
            p.setFont(fontOf(11));
            p.drawText(cell.adjusted(col.width() - 18, 0, 0, -5), Qt::AlignLeft | Qt::AlignBottom,
                       QString(e));
        }
        // Hidden stems, each in its colour.
        const QString hidden = HiddenStems(pillar[1]);
        p.setFont(fontOf(12));
        const QFontMetrics fm(p.font());
        int width = 0;
        for (QChar h : hidden)
            width += fm.horizontalAdvance(h) + 1;
        int x = col.x() + (col.width() - width) / 2;
        for (QChar h : hidden) {
            p.setPen(colorOf(elementChar(h)));
            p.drawText(QRect(x, rowTops[3], fm.horizontalAdvance(h) + 1, rowHeights[3]),
                       Qt::AlignCenter, QString(h));
            x += fm.horizontalAdvance(h) + 1;
        }
        // Nayin in the colour of its element.
        const QString nayin = chart_.nayins[size_t(i)];
        p.setPen(nayin.isEmpty() ? kMuted : colorOf(nayin.back()));
        p.drawText(QRect(col.x(), rowTops[4], col.width(), rowHeights[4]), Qt::AlignCenter, nayin);
    }

    // The five elements as bars.
    const std::array<int, 5> counts = ElementCounts(chart_);
    int y = top + kTableHeight + kGap;
    p.setFont(fontOf(11));
    p.setPen(kMuted);
    p.drawText(QRect(left, y, kWidth - 2 * kPad, kBarTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               tr("五行个数（%1字）").arg(chart_.hourKnown ? 8 : 6));
    y += kBarTitleHeight;
    for (int i = 0; i < 5; ++i, y += kBarRowHeight) {
        const QChar e = kFiveElements[i];
        const QColor color = colorOf(e);
        p.setFont(fontOf(13, true));
        p.setPen(color);
        p.drawText(QRect(left + 4, y, 20, kBarRowHeight), Qt::AlignCenter, QString(e));
        const int barLeft = left + 30;
        const int n = counts[size_t(i)];
        p.setFont(fontOf(11));
        if (n == 0) {
            const QRectF badge(barLeft, y + 3, 24, kBarRowHeight - 6);
            p.setPen(kMissing);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(badge, 3, 3);
            p.drawText(badge, Qt::AlignCenter, tr("缺"));
            continue;
        }
        const QRectF bar(barLeft, y + 5, n * kBarUnit, kBarRowHeight - 10);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(bar, 2, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(kMuted);
        p.drawText(QRectF(bar.right() + 6, y, 24, kBarRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(n));
    }
}

} // namespace jm
