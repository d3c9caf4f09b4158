/*
 * Holds the phrase window's state for the game window: the phrase list read from the local files,
 * the edit text, whether it is shown and where it was last closed. Each action updates that state
 * and emits changed, which the view reads back. send hands the text to the callback given at
 * construction and clears it only once it has been handed over.
 */
#include "game/phrase_window.h"

#include "files/file_names.h"
#include "members/phrases.h"

namespace kobanza {

PhraseWindow::PhraseWindow(LocalFiles &files, std::function<void(const QString &)> send, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_send(std::move(send))
{
}

void PhraseWindow::reload()
{
    m_phrases = phrases::Load(m_files, files::GamePhrases);
}

void PhraseWindow::open()
{
    m_shown = true;
    // Opening clears closedByUser, so once the member reopens the window himself the game window
    // may open it again later.
    m_closedByUser = false;
    reload();
    emit changed();
}

void PhraseWindow::choose(int index)
{
    if (index < 0 || index >= m_phrases.size())
        return;
    m_text = m_phrases[index];
    emit changed();
}

void PhraseWindow::send()
{
    if (!m_text.trimmed().isEmpty() && m_send) {
        m_send(m_text);
        m_text.clear();
    }
    // The list may have been edited meanwhile: it is read afresh each time.
    reload();
    emit changed();
}

void PhraseWindow::close(const QPoint &position)
{
    m_position = position;
    m_closedByUser = true;
    m_shown = false;
    emit changed();
}

} // namespace kobanza
