// The game window's phrase window: made when first asked for, it lives as
// long as the game window and sends through the game window's talk.
#include "game/game_window.h"

#include "game/phrase_window.h"

namespace kobanza {

PhraseWindow &GameWindow::phraseWindow()
{
    if (!m_phraseWindow)
        m_phraseWindow = new PhraseWindow(m_ports.files, [this](const QString &text) { sendTalk(text); }, this);
    return *m_phraseWindow;
}

} // namespace kobanza
