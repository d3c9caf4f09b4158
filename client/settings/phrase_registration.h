#pragma once

#include <QObject>
#include <QString>

namespace kobanza {

class Dialogs;
class LocalFiles;

// The phrase registration window ("会話登録"): one of the three phrase
// lists, one phrase a line, edited in one box and written back whole.
class PhraseRegistration : public QObject {
    Q_OBJECT
public:
    enum class List { Game, Lobby, Watching };

    static inline const QString kTitle = QStringLiteral("会話登録");
    static inline const QString kExplanation = QStringLiteral(
        "システムであらかじめ用意されている会話文に、ご自分専用の会話文を追加できます。必要なら下記メッセージボックスに会話文を追加してください。会話文は１行入力するごとにエンターキーを押し、最後に「登録」をクリックしてください。会話文は１００ケまでしか登録できません。");
    static inline const QString kTooMany =
        QStringLiteral("会話文は１００ケまでしか登録できません。１０１行目からは登録されませんでした。");
    static inline const QString kNotWritten = QStringLiteral("会話文を保存できませんでした。");

    PhraseRegistration(LocalFiles &files, Dialogs &dialogs, List list, QObject *parent = nullptr);

    // The list's caption in the settings window ("対局時会話", ...).
    static QString listCaption(List list);
    static const QString &fileOf(List list);

    List list() const { return m_list; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // "登録": the box's lines become the list (blank lines are left out, a
    // phrase keeps its commas); false when nothing was written.
    bool save();
    void back(); // "戻る"

signals:
    void closed();

private:
    LocalFiles &m_files;
    Dialogs &m_dialogs;
    List m_list;
    QString m_text;
};

} // namespace kobanza
