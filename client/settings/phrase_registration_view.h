#pragma once

#include <QWidget>

namespace kobanza {

class PhraseRegistration;

// The phrase registration window: the explanation, the box, "登録" and "戻る".
class PhraseRegistrationView : public QWidget {
    Q_OBJECT
public:
    explicit PhraseRegistrationView(PhraseRegistration &registration, QWidget *parent = nullptr);
};

} // namespace kobanza
