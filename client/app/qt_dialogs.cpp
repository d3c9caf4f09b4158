/*
 * Implements the dialog port with modal QMessageBox and QFileDialog calls parented to the active
 * window and titled with the application's display name, relabelling each standard button with
 * fixed Japanese text. InstallQtJapanese loads Qt's own qtbase translation for Japan from Qt's
 * translations path.
 */
#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace kobanza {

namespace {
const QString kOk = QStringLiteral("ＯＫ");
const QString kYes = QStringLiteral("はい");
const QString kNo = QStringLiteral("いいえ");
const QString kCancel = QStringLiteral("キャンセル");
} // namespace

bool InstallQtJapanese(QCoreApplication &app)
{
    // Parented to the application so an installed translator lives as long as it; on a failed load
    // it is deleted at once and nothing is installed.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void QtDialogs::inform(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(kOk);
    box.exec();
}

bool QtDialogs::askYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(kYes);
    box.button(QMessageBox::No)->setText(kNo);
    // Any result other than Yes, such as closing the box, answers false.
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(kOk);
    box.button(QMessageBox::Cancel)->setText(kCancel);
    return box.exec() == QMessageBox::Ok;
}

QString QtDialogs::askSaveFileName(const QString &title, const QString &suggested, const QString &filter)
{
    // An empty string comes back when the member cancels.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

QString QtDialogs::askOpenFileName(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
}

} // namespace kobanza
