#include "app/shared_widgets.h"

#include "app/app_info.h"
#include "app/hover_sound.h"
#include "app/skin.h"
#include "core/settings.h"
#include "generate/classic.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace jm {

// ---------------------------------------------------------------------------------------------
ClickLabel::ClickLabel(const QString &text, QWidget *parent, Look look)
    : QLabel(text, parent), look_(look)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_Hover);
}

void ClickLabel::setTextColour(const QColor &colour)
{
    colour_ = colour;
    update();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // Taken here: a label ignores presses, which would pass them on to the window below.
    event->accept();
}

void ClickLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ClickLabel::enterEvent(QEnterEvent *event)
{
    hover_ = true;
    update();
    QLabel::enterEvent(event);
}

void ClickLabel::leaveEvent(QEvent *event)
{
    hover_ = false;
    update();
    QLabel::leaveEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent *)
{
    if (look_ == Look::Link) {
        QFont f = font();
        f.setUnderline(hover_ || hasFocus());
        QPainter p(this);
        p.setFont(f);
        p.setPen(colour_.isValid() ? colour_ : hover_ ? skin::vermilion() : skin::teal());
        p.drawText(rect(), int(alignment()), text());
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool lit = hover_ || hasFocus();
    if (look_ == Look::Tab) {
        p.setPen(QPen(QColor(255, 255, 255, lit ? 120 : 60), 1));
        p.setBrush(QColor(255, 255, 255, lit ? 46 : 18));
        p.drawRoundedRect(r, 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(skin::vermilion());
        p.drawEllipse(QPointF(r.left() + 14, r.center().y()), 3.5, 3.5);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(r.adjusted(12, 0, 0, 0), Qt::AlignCenter, text());
    } else {
        if (lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(look_ == Look::Close ? QColor(0xb5, 0x39, 0x2c, 200)
                                            : QColor(255, 255, 255, 40));
            p.drawRoundedRect(r, 4, 4);
        }
        const QColor glyph(0xe8, 0xf2, 0xf0);
        const QPointF c = r.center();
        if (look_ == Look::Minimise) {
            p.setPen(QPen(glyph, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x() - 6, c.y() + 1), QPointF(c.x() + 6, c.y() + 1));
            return;
        }
        if (look_ == Look::Close) {
            p.setPen(QPen(glyph, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
            p.drawLine(QPointF(c.x() - 5, c.y() + 5), QPointF(c.x() + 5, c.y() - 5));
            return;
        }
        p.setPen(glyph);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}

// ---------------------------------------------------------------------------------------------
NavButton::NavButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void NavButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    HoverSoundPlayer::play(hoverSound_);
}

void NavButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The columns are 95 px apart and the rows about 31: the face is inset so neighbours never
    // touch.
    const QRectF face = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    const bool hover = underMouse();
    QColor fill = Qt::white;
    if (isDown())
        fill = QColor(0xc9, 0xe0, 0xdc);
    else if (hover)
        fill = skin::tealLight();
    p.setPen(QPen(hasFocus() ? skin::teal() : QColor(0xd3, 0xc8, 0xae), 1));
    p.setBrush(fill);
    p.drawRoundedRect(face, 5, 5);
    p.setPen(isEnabled() ? skin::ink() : QColor(0xa8, 0xa2, 0x94));
    p.setFont(font());
    p.drawText(face.adjusted(10, 0, 0, 0), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------------------------------------
namespace {
constexpr int kArrow = 10;
}

BalloonTip::BalloonTip(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    label_->setFixedWidth(300);
    label_->setStyleSheet(QStringLiteral("color:#333; background:transparent;"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10 + kArrow, 14, 12);
    layout->addWidget(label_);
    autoHide_ = new QTimer(this);
    autoHide_->setSingleShot(true);
    autoHide_->setInterval(15000);
    connect(autoHide_, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonTip::showAt(const QPoint &globalPos, const QString &richText)
{
    label_->setText(richText);
    adjustSize();
    // The arrow's tip sits on globalPos, 20 px in from the balloon's left edge.
    QPoint topLeft = globalPos - QPoint(20, 0);
    const QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = this->screen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        topLeft.setX(qBound(avail.left(), topLeft.x(), avail.right() - width()));
        topLeft.setY(qBound(avail.top(), topLeft.y(), avail.bottom() - height()));
    }
    move(topLeft);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(QRegion(shape().toFillPolygon().toPolygon()));
    show();
    raise();
    autoHide_->start();
}

QString BalloonTip::text() const
{
    return label_->text();
}

QPainterPath BalloonTip::shape() const
{
    const QRectF body = QRectF(rect()).adjusted(0.5, kArrow + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    QPainterPath arrow;
    arrow.moveTo(14, kArrow + 1);
    arrow.lineTo(20, 0.5);
    arrow.lineTo(30, kArrow + 1);
    arrow.closeSubpath();
    return path.united(arrow);
}

void BalloonTip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xff, 0xfb, 0xe8));
    const QPainterPath path = shape();
    p.setPen(QPen(QColor(0xd9, 0xb8, 0x6a), 1));
    p.setBrush(QColor(0xff, 0xfb, 0xe8));
    p.drawPath(path);
}

void BalloonTip::mousePressEvent(QMouseEvent *)
{
    hide();
}

// ---------------------------------------------------------------------------------------------
void selectIndexOrFirst(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

void storeSetting(const QString &key, const QString &value)
{
    WriteSetting(key, value); // rewrites the file only when the value changed
}

void storeIndex(const QString &key, int index)
{
    storeSetting(key, QString::number(index));
}

void RangeCombo(int mode, QComboBox *combo, int first, int last, const QString &key)
{
    if (mode == 1) {
        combo->clear();
        QStringList items;
        for (int n = first; n <= last; ++n)
            items << QString::number(n);
        combo->addItems(items);
        combo->setCurrentIndex(0);
        selectIndexOrFirst(combo, ReadIndex(key, combo->currentIndex()));
    } else if (mode == 2) {
        storeIndex(key, combo->currentIndex());
    }
}

namespace {
PromptHooks &hooks()
{
    static PromptHooks h;
    return h;
}
} // namespace

int captionWidth(const QString &caption)
{
    // The title bar draws the caption in the window manager's font, which is not ours to know: the
    // caption measured in a bold face a little larger than the program's, and room for the bar's
    // own buttons (close, and often minimise and maximise beside it).
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(std::max(font.pixelSize(), 13) + 2);
    constexpr int kTitleBarButtons = 130;
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarButtons;
}

void fitCaption(QMessageBox *box)
{
    // A message box is as wide as its text; a short text under a longer caption would leave the
    // caption cut. A strut in the box's grid keeps it wide enough for the caption.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionWidth(box->windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void setPromptHooks(PromptHooks h)
{
    hooks() = std::move(h);
}

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (hooks().message) {
        hooks().message(icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    fitCaption(&box);
    box.exec();
}

std::optional<QString> askText(QWidget *parent, const QString &title, const QString &prompt,
                               const QString &text)
{
    if (hooks().askText)
        return hooks().askText(title, prompt, text);
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString surnameRule()
{
    return QStringLiteral("姓氏要填一个或两个汉字，比如“张”或“欧阳”，请改好再试。");
}

std::optional<QString> checkedSurname(QWidget *parent, QLineEdit *box, const QString &emptyMessage)
{
    const QString surname = CleanSurname(box->text());
    if (surname != box->text())
        box->setText(surname);
    if (IsValidSurname(surname))
        return surname;
    showMessage(parent, QMessageBox::Information, QStringLiteral("提示"),
                surname.isEmpty() ? emptyMessage : surnameRule());
    box->setFocus();
    return std::nullopt;
}

bool askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    if (hooks().askYesNo)
        return hooks().askYesNo(title, text);
    if (hooks().message) { // replaced boxes without an answer of their own say yes
        hooks().message(QMessageBox::Question, title, text);
        return true;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    fitCaption(&box);
    return box.exec() != QMessageBox::No;
}

} // namespace jm
