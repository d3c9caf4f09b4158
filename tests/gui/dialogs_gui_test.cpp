// The program's message boxes and Qt's standard texts read in Japanese.

#include "app/qt_dialogs.h"
#include "gui_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace kobanza::testing {
namespace {

// Runs `ask` and, once its message box shows, records the buttons' texts
// and presses the one reading `press`.
QStringList buttonsOf(const std::function<void()> &ask, const QString &press)
{
    QStringList texts;
    // The zero-delay timer fires only once control reaches an event loop inside ask(), so the
    // lambda runs while the message box is already shown; texts is read after ask() returns, by
    // which time the lambda has filled it.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // Only a shown message box counts, so hidden boxes left over among the top-level
            // widgets add no texts.
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton *b : box->buttons())
                texts.append(b->text());
            // Sorting makes the result independent of the order the platform lays the buttons out
            // in, which is why the yes/no check expects いいえ before はい.
            texts.sort();
            // Pressing the matching button answers the box and lets ask() return; if no text
            // matches, nothing is clicked.
            for (QAbstractButton *b : box->buttons())
                if (b->text() == press)
                    b->click();
        }
    });
    ask();
    return texts;
}

TEST(JapaneseDialogs, MessageBoxButtonsReadAsTheClubWritesThem)
{
    ensureApplication();
    QtDialogs dialogs;
    EXPECT_EQ(buttonsOf([&] { dialogs.inform(QStringLiteral("お知らせ")); }, QStringLiteral("ＯＫ")),
              QStringList{QStringLiteral("ＯＫ")});
    bool answer = false;
    const QStringList yesNo = buttonsOf([&] { answer = dialogs.askYesNo(QStringLiteral("よろしいですか。")); },
                                        QStringLiteral("はい"));
    EXPECT_EQ(yesNo, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
    EXPECT_TRUE(answer);
    // The texts were already checked above; this call only proves that pressing いいえ turns the
    // answer to false.
    buttonsOf([&] { answer = dialogs.askYesNo(QStringLiteral("よろしいですか。")); }, QStringLiteral("いいえ"));
    EXPECT_FALSE(answer);
}

TEST(JapaneseDialogs, QtsOwnStandardTextsAreJapanese)
{
    ensureApplication();
    // A false result means Qt's own translation files could not be loaded, and the message names
    // the package that supplies them.
    ASSERT_TRUE(InstallQtJapanese(*QCoreApplication::instance())) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

} // namespace
} // namespace kobanza::testing
