#pragma once

#include <QUrl>

class QSoundEffect;

namespace jm {

// The short clip the navigation buttons play when the pointer enters them.
QUrl builtInHoverSound();

// Plays hover clips through one sound effect, created when the first clip plays. A machine without
// an audio device simply stays silent.
class HoverSoundPlayer {
public:
    static void play(const QUrl &clip);
    static void stop();
    // Whether a clip has been handed to the audio device in this run.
    static bool everPlayed();
};

} // namespace jm
