#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace kobanza {

class PhraseWindow;

// The phrase window's widgets: the list, the edit box, "送信" and "閉じる".
// It opens where it was last closed.
class PhraseWindowView : public QWidget {
    Q_OBJECT
public:
    explicit PhraseWindowView(PhraseWindow &window, QWidget *parent = nullptr);

    // Shows it (again) where it was last closed.
    void open();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void update();

    PhraseWindow &m_window;
    QListWidget *m_list = nullptr;
    QLineEdit *m_edit = nullptr;
};

} // namespace kobanza
