#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace kobanza {

class ProfileEntry;

// The profile entry window: six labelled boxes, "登  録" and "戻  る".
// Enter in one of the first five boxes moves to the next.
class ProfileEntryView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileEntryView(ProfileEntry &entry, QWidget *parent = nullptr);

private:
    ProfileEntry &m_entry;
    QList<QLineEdit *> m_lines;
    QPlainTextEdit *m_comment = nullptr;
};

} // namespace kobanza
