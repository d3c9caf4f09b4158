#pragma once

#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kobanza {

struct ProfilePanel;

// The profile panel of the windows that list members: the member's name,
// the six items, "印刷" and "閉じる" (objectName "cmdpfltojiru").
class ProfilePanelView : public QFrame {
    Q_OBJECT
public:
    static inline const QString kNoPrinter = QStringLiteral("印刷はこの版ではまだ使えません。");

    explicit ProfilePanelView(QWidget *parent = nullptr);
    void show(const ProfilePanel &panel);

signals:
    void closeClicked();

private:
    QLabel *m_caption = nullptr;
    std::array<QLineEdit *, 5> m_lines{};
    QPlainTextEdit *m_comment = nullptr;
};

} // namespace kobanza
