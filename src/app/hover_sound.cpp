#include "app/hover_sound.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>

namespace jm {

namespace {

QPointer<QSoundEffect> g_effect;
bool g_everPlayed = false;

} // namespace

QUrl builtInHoverSound()
{
    return QUrl(QStringLiteral("qrc:/app/hover.wav"));
}

void HoverSoundPlayer::play(const QUrl &clip)
{
    if (clip.isEmpty())
        return;
    if (!g_effect) {
        g_effect = new QSoundEffect(QCoreApplication::instance());
        g_effect->setVolume(0.5f);
    }
    if (g_effect->source() != clip)
        g_effect->setSource(clip);
    g_effect->play();
    g_everPlayed = true;
}

void HoverSoundPlayer::stop()
{
    if (g_effect)
        g_effect->stop();
}

bool HoverSoundPlayer::everPlayed()
{
    return g_everPlayed;
}

} // namespace jm
